// A whole headless run paused by a script's keys and by the app leaving the
// screen: the clock reads what a run without the pause reads at the same
// playing time, whatever the pause lasted.

#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>

#include "tests/support/Files.h"

namespace twinpath {
namespace {

namespace fs = std::filesystem;

class PauseRunTest : public ::testing::Test {
protected:
    ScratchDir scratch{"pause_run"};
    const fs::path dir = scratch.path;

    // A relax game from its scene start, `frames` frames at 60 a second.
    nlohmann::json Run(int frames, const std::string& script, bool windowed = false) {
        fs::remove_all(dir / "data");
        const fs::path dump = dir / "out.json";
        // A window opens the GL driver, whose allocations outlive the run
        // where the leak checker cannot place them; every other check stays.
        std::string cmd = std::string(windowed ? "env ASAN_OPTIONS=detect_leaks=0:abort_on_error=1 " : "") +
                          TWINPATH_BINARY + (windowed ? "" : " --headless") + " --seed 5 --data-dir " +
                          (dir / "data").string() +
                          " --start-scene MainGameR --mode relax --level 7 --frames " + std::to_string(frames) +
                          " --dump " + dump.string();
        // A screenshot's run takes fixed steps, as fast as the machine draws.
        if (windowed) cmd += " --screenshot " + (dir / "shot.png").string();
        if (!script.empty()) {
            std::ofstream(dir / "moves.txt") << script;
            cmd += " --script " + (dir / "moves.txt").string();
        }
        const int status = std::system((cmd + " >/dev/null 2>&1").c_str());
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << cmd;
        std::ifstream in(dump);
        return nlohmann::json::parse(in, nullptr, false);
    }
};

TEST_F(PauseRunTest, APauseCostsTheClockNothing) {
    // 8 s of play in each: the clock has run since about 4.45 s.
    const nlohmann::json plain = Run(480, "");
    ASSERT_TRUE(plain.is_object());
    const float clock = plain["playScript"]["CurrentRunTime"].get<float>();
    ASSERT_GT(clock, 3.0f);
    // A key pauses from the frame after its own; the background from its
    // frame on. A key resumes in its own frame, a tap in the frame of its
    // release.
    struct Case {
        const char* what;
        const char* script;
        int pausedFrames;  // frames the script holds the game
    };
    const Case cases[] = {
        {"P, then P 5 s later", "6 key P\n11 key P\n", 300},
        {"Escape, then the panel's Resume", "6 key Escape\n11 tap PausePanel/Canvas/PauseMenu/PbResume\n", 301},
        // Back on the screen the app-open ad covers the panel: Escape
        // closes the ad and leaves the game paused, Space goes on.
        {"the background for 2 s, an ad, then the panel", "6 background\n8 foreground\n9 key Escape\n11 key Space\n",
         301},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const nlohmann::json paused = Run(480 + c.pausedFrames, c.script);
        ASSERT_TRUE(paused.is_object());
        EXPECT_EQ(paused["playScript"]["PauseFlag"], false);
        EXPECT_FLOAT_EQ(paused["playScript"]["CurrentRunTime"].get<float>(), clock);
        EXPECT_EQ(paused["texts"]["MenuPanel/Canvas/TimeText"], plain["texts"]["MenuPanel/Canvas/TimeText"]);
        // The same board, untouched meanwhile.
        EXPECT_EQ(paused["board"]["cells"], plain["board"]["cells"]);
        EXPECT_EQ(paused["store"], plain["store"]);
        if (std::string(c.script).find("background") != std::string::npos) {
            bool adShown = false;
            for (const auto& line : paused["log"]) adShown = adShown || line == "App Open ad opened.";
            EXPECT_TRUE(adShown);
        }
    }
}

// A run that ends on the panel: the dump shows the panel up and the board
// hidden, the clock where it stood when the pause began.
TEST_F(PauseRunTest, ARunEndingPausedShowsThePanelOnly) {
    const nlohmann::json plain = Run(360, "");
    const nlohmann::json paused = Run(600, "6 key P\n");
    ASSERT_TRUE(plain.is_object() && paused.is_object());
    EXPECT_EQ(paused["playScript"]["PauseFlag"], true);
    EXPECT_FLOAT_EQ(paused["playScript"]["CurrentRunTime"].get<float>(),
                    plain["playScript"]["CurrentRunTime"].get<float>());
    bool panel = false, board = false;
    for (const auto& o : paused["objects"]) {
        const std::string path = o["path"];
        if (path == "PausePanel/Canvas/PauseMenu") panel = o["active"].get<bool>();
        if (path == "Scripts") board = o["active"].get<bool>();
    }
    EXPECT_TRUE(panel);
    EXPECT_FALSE(board);
}

// The game left paused by the window closing (here: the last frame) lets
// its sounds go as it ends, and the sound device must still be there.
TEST_F(PauseRunTest, AWindowedRunEndingPausedExitsCleanly) {
    const char* driver = std::getenv("SDL_VIDEODRIVER");
    if (!driver || std::string(driver) != "offscreen") GTEST_SKIP() << "needs SDL's offscreen video driver";
    const nlohmann::json paused = Run(420, "6 key Escape\n", /*windowed=*/true);
    ASSERT_TRUE(paused.is_object());
    EXPECT_EQ(paused["playScript"]["PauseFlag"], true);
}

}  // namespace
}  // namespace twinpath
