// The demo plays the real game through the same taps a player makes: a
// headless run must win levels in every mode, move on from the end panels
// and leave its progress in the store.

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>

#include "tests/support/Files.h"

namespace twinpath {
namespace {

namespace fs = std::filesystem;

class DemoTest : public ::testing::Test {
protected:
    ScratchDir scratch{"demo"};
    const fs::path dir = scratch.path;

    nlohmann::json Run(const std::string& args) {
        const fs::path dump = dir / "out.json";
        const std::string cmd = std::string(TWINPATH_BINARY) + " --headless --demo --seed 7 --data-dir " +
                                (dir / "data").string() + " --dump " + dump.string() + " " + args + " >/dev/null 2>&1";
        const int status = std::system(cmd.c_str());
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << cmd;
        std::ifstream in(dump);
        return nlohmann::json::parse(in, nullptr, false);
    }

    static int CountLines(const nlohmann::json& j, const std::string& start) {
        int n = 0;
        for (const auto& line : j["log"]) n += line.get<std::string>().rfind(start, 0) == 0;
        return n;
    }

};

TEST_F(DemoTest, WinsThreeLevelsInARowInEachMode) {
    struct Case {
        const char* args;
        const char* unlockKey;  // empty: the mode has no unlocks
        const char* firstScore;
    };
    const Case cases[] = {
        {"--start-scene MainGame --mode challenge --level 0", "RunMaxLevelC0", "RecordScoreC0_0"},
        {"--start-scene MainGame --mode challenge --challenge-diff 1 --level 0", "RunMaxLevelC1", "RecordScoreC1_0"},
        {"--start-scene MainGameR --mode relax --level 0", "RunMaxLevelL0", "RecordScoreL0_0"},
        {"--start-scene MainGame --mode difficulty --level 1", "", "RecordScore_1"},
        {"--start-scene MainGame --mode difficulty --modern --level 0", "", "RecordScoreM_0"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.args);
        fs::remove_all(dir / "data");
        const nlohmann::json j = Run(std::string(c.args) + " --frames 12000");
        ASSERT_TRUE(j.is_object());
        EXPECT_GE(CountLines(j, "RecordScore "), 3);
        EXPECT_EQ(CountLines(j, "GameOverType 99"), 0);
        EXPECT_TRUE(j["store"].contains(c.firstScore));
        if (*c.unlockKey) {
            EXPECT_GE(j["store"][c.unlockKey].get<int>(), 3);
        }
    }
}

TEST_F(DemoTest, FromTheTitlePlaysEveryModeAndKeepsTheProgress) {
    const nlohmann::json j = Run("--frames 60000");
    ASSERT_TRUE(j.is_object());
    const nlohmann::json& store = j["store"];
    for (const char* key : {"RunMaxLevelC0", "RunMaxLevelC1", "RunMaxLevelL0", "RecordScore_0", "RecordScoreM_0"})
        EXPECT_TRUE(store.contains(key)) << key;
    EXPECT_GE(store["RecordAllCount"].get<int>(), 8);
    // The levels chosen in the picker are kept for its next visit.
    EXPECT_TRUE(store.contains("SelLevelC20"));
}

}  // namespace
}  // namespace twinpath
