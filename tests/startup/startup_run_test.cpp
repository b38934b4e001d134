// The game binary run headless: the title hands over to the menu, and the
// script's background and foreground reach the start-up controller.
#ifdef TWINPATH_BINARY

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace twinpath {
namespace {

// Each test works in a temp folder named after itself, so the data, dump, log and script of one
// test are not read by another.
class StartupRunTest : public ::testing::Test {
protected:
    void SetUp() override {
        dir = std::filesystem::temp_directory_path() /
              ("twinpath-startup-" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
        // A run that ended before TearDown can leave its folder behind, and an old dump.json there
        // could be read as this run's result.
        std::filesystem::remove_all(dir);
        std::filesystem::create_directories(dir);
    }
    void TearDown() override { std::filesystem::remove_all(dir); }
    std::string Run(const std::string& args, const std::string& script = "") {
        std::string cmd = std::string(TWINPATH_BINARY) + " --headless --data-dir " + dir.string() + " --dump " +
                          (dir / "dump.json").string() + " --log " + (dir / "log.txt").string() + " " + args;
        if (!script.empty()) {
            // The stream is a temporary, so the script is flushed and closed at the end of this
            // statement, before the game is started to read it.
            std::ofstream(dir / "script.txt") << script;
            cmd += " --script " + (dir / "script.txt").string();
        }
        // A failed run is reported but does not stop here: a missing dump then gives an empty
        // string, and the callers' searches fail as well.
        EXPECT_EQ(std::system(cmd.c_str()), 0) << cmd;
        std::ifstream in(dir / "dump.json");
        std::stringstream text;
        text << in.rdbuf();
        return text.str();
    }
    std::filesystem::path dir;
};

TEST_F(StartupRunTest, TitleHandsOverToTheMenuAndFollowsTheAppState) {
    const std::string dump = Run("--frames 400",
                                 "2.0 background\n2.5 foreground\n4.5 background\n5.0 foreground\n"
                                 "5.8 press AdOverlay/FullScreen/Card/PbClose\n");
    EXPECT_NE(dump.find("\"scene\": \"Menu\""), std::string::npos) << dump.substr(0, 200);
    // Each text is searched for on its own, so this proves that all six were logged, not the order
    // they came in.
    for (const char* line : {"App State is Background", "App State is Foreground", "Requesting App Open ad.",
                             "App Open ad loaded. Please background the app and return.", "App Open ad opened.",
                             "App Open ad dismissed."})
        EXPECT_NE(dump.find(line), std::string::npos) << line;
}

TEST_F(StartupRunTest, AGameSceneStartedDirectlyGetsTheControllerButNoMenu) {
    // No script is passed, so Run leaves out --script and the ad request checked below has to come
    // from start-up alone, without a background or foreground change.
    const std::string dump = Run("--frames 200 --start-scene MainGame");
    EXPECT_NE(dump.find("\"scene\": \"MainGame\""), std::string::npos);
    EXPECT_NE(dump.find("\"StartScript\""), std::string::npos);
    EXPECT_NE(dump.find("Requesting App Open ad."), std::string::npos);
}

}  // namespace
}  // namespace twinpath

#endif
