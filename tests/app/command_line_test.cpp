#include "app/CommandLine.h"

#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

namespace twinpath {
namespace {

namespace fs = std::filesystem;

ParseResult Parse(std::vector<const char*> args) {
    args.insert(args.begin(), "twinpath");
    return ParseCommandLine(static_cast<int>(args.size()), args.data());
}

TEST(CommandLineTest, GoodArgumentsFillTheOptions) {
    ParseResult r = Parse({"--headless", "--frames", "120", "--fps", "30", "--size", "1080x1920", "--seed", "7",
                           "--start-scene", "MainGame", "--mode", "challenge", "--challenge-diff", "1", "--level",
                           "12", "--style", "4", "--lang", "zh", "--mute"});
    ASSERT_EQ(r.error, "");
    const Options& o = r.options;
    EXPECT_TRUE(o.headless);
    EXPECT_EQ(o.frames, 120);
    EXPECT_EQ(o.fps, 30.0f);
    EXPECT_EQ(o.width, 1080);
    EXPECT_EQ(o.height, 1920);
    EXPECT_EQ(o.seed, 7u);
    EXPECT_EQ(o.startScene, "MainGame");
    EXPECT_EQ(o.mode, 1);
    EXPECT_EQ(o.challengeDiff, 1);
    EXPECT_EQ(o.level, 12);
    EXPECT_EQ(o.style, 4);
    EXPECT_EQ(o.lang, "zh");
    EXPECT_TRUE(o.mute);
}

TEST(CommandLineTest, BadArgumentsAreRejectedWithAReason) {
    const std::vector<std::vector<const char*>> bad = {
        {"--bogus"},
        {"--frames"},
        {"--frames", "ten"},
        {"--frames", "-4"},
        {"--fps", "0"},
        {"--size", "540"},
        {"--size", "0x960"},
        {"--mode", "arcade"},
        {"--challenge-diff", "2"},
        {"--style", "5"},
        {"--style", "-1"},
        {"--level", "3x"},
        {"--mode", "difficulty", "--level", "4"},
        {"--mode", "challenge", "--modern"},
        {"--seed", "-1"},
        {"stray"},
    };
    for (const auto& args : bad) {
        ParseResult r = Parse(args);
        EXPECT_NE(r.error, "") << args[0] << (args.size() > 1 ? std::string(" ") + args[1] : "");
    }
}

TEST(CommandLineTest, AMissingValueNamesTheOptionNotTheNextFlag) {
    const char* const valued[] = {"--size",  "--data-dir",       "--seed",  "--lang",   "--frames",
                                  "--fps",   "--start-scene",    "--mode",  "--level",  "--challenge-diff",
                                  "--style", "--script",         "--screenshot", "--dump", "--log"};
    for (const char* option : valued) {
        const std::string expected = std::string("twinpath: ") + option + " needs a value (try --help)";
        // Last on the line, or followed by another option (a flag, a valued
        // one, or any other "--" word).
        for (std::vector<const char*> args : std::vector<std::vector<const char*>>{
                 {option}, {option, "--headless"}, {option, "--dump", "x.json"}, {option, "-h"}, {option, "--nope"}}) {
            ParseResult r = Parse(args);
            EXPECT_EQ(r.error, expected) << option << " followed by " << (args.size() > 1 ? args[1] : "nothing");
        }
    }
    // A negative number is a value, not an option.
    EXPECT_EQ(Parse({"--mode", "challenge", "--level", "-1"}).error, "");
}

TEST(CommandLineTest, LangTakesPlatformNamesAndIsoCodes) {
    for (const char* good : {"ChineseSimplified", "ChineseTraditional", "English", "Japanese", "zh", "zh-CN",
                             "zh-TW", "zh_TW", "zh-Hans-CN", "en", "pt-BR", "es-419",
                             "Abcdefghijklmnopqrstuvwxyzabcdefghijklmn"}) {  // 40 letters
        ParseResult r = Parse({"--lang", good});
        EXPECT_EQ(r.error, "") << good;
        EXPECT_EQ(r.options.lang, good);
    }
    for (const char* bad : {"", "Abcdefghijklmnopqrstuvwxyzabcdefghijklmno", "en1", "e-CN", "zh-", "zh--CN",
                            "zh-C", "zh-CN-Hans-X", "en_US.UTF-8", "../etc", "zh CN", "English2"}) {
        EXPECT_NE(Parse({"--lang", bad}).error, "") << bad;
    }
}

// Runs the built game and returns its exit status.
int RunGame(const std::string& args) {
    const std::string cmd = std::string(TWINPATH_BINARY) + " " + args + " >/dev/null 2>&1";
    const int status = std::system(cmd.c_str());
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

class GameRunTest : public ::testing::Test {
protected:
    void SetUp() override {
        dir = fs::path(::testing::TempDir()) / ("twinpath_run_" + std::to_string(::getpid()));
        fs::remove_all(dir);
        fs::create_directories(dir);
    }
    void TearDown() override { fs::remove_all(dir); }
    fs::path dir;
};

TEST_F(GameRunTest, HeadlessRunDumpsEverySection) {
    const fs::path dump = dir / "out.json";
    ASSERT_EQ(RunGame("--headless --frames 120 --data-dir " + (dir / "data").string() + " --dump " + dump.string()),
              0);
    std::ifstream in(dump);
    const nlohmann::json j = nlohmann::json::parse(in);
    EXPECT_EQ(j["scene"], "Menu");  // the title hands over after 1.5 s
    EXPECT_EQ(j["frame"], 120);
    EXPECT_NEAR(j["time"].get<double>(), 2.0, 1e-9);
    for (const char* section : {"selection", "play", "objects", "texts", "store", "log"})
        EXPECT_TRUE(j.contains(section)) << section;
    EXPECT_EQ(j["selection"]["SelStyle"], 0);
}

TEST_F(GameRunTest, BadScriptStopsBeforeAnythingRuns) {
    const fs::path script = dir / "bad.txt";
    std::ofstream(script) << "0.5 tap PbHint\n1.0 fly away\n";
    const fs::path dump = dir / "out.json";
    EXPECT_EQ(RunGame("--headless --frames 10 --data-dir " + (dir / "data").string() + " --script " +
                      script.string() + " --dump " + dump.string()),
              2);
    EXPECT_FALSE(fs::exists(dump));
    EXPECT_EQ(RunGame("--frames nine"), 2);
    EXPECT_EQ(RunGame("--headless --frames 1 --start-scene Nowhere --data-dir " + (dir / "data").string()), 2);
}

TEST_F(GameRunTest, LanguageNamesRunAndAMissingValueExitsWithTwo) {
    const std::string data = " --data-dir " + (dir / "data").string();
    EXPECT_EQ(RunGame("--headless --frames 1 --lang ChineseTraditional" + data), 0);
    EXPECT_EQ(RunGame("--headless --frames 1 --lang zh-TW" + data), 0);
    EXPECT_EQ(RunGame("--frames 1 --lang --headless" + data), 2);
}

}  // namespace
}  // namespace twinpath
