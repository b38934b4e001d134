// A signal stops any run of the game (headless, off screen, in a window)
// within a second through its normal shutdown: the exit status says which
// signal, and the store opens afterwards with what the run wrote before it.

#include <gtest/gtest.h>
#include <signal.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "engine/Log.h"
#include "engine/SqliteStore.h"
#include "state/StoreKeys.h"
#include "tests/support/ChildProcess.h"
#include "tests/support/Files.h"

namespace twinpath {
namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

// The style card the script presses; the menu keeps the choice when it
// closes. The tap after it finds nothing and says so in the log, which tells
// the test that the press is behind it.
constexpr const char* StyleCard = "MenuPanel/Canvas/MainMenu/PbFruitStyle3";
constexpr int PressedStyle = 3;
constexpr const char* NoObject = "NoSuchObject";

// True once the game's log file holds `fragment`.
bool LogFileHolds(const fs::path& file, const std::string& fragment) {
    std::ifstream in(file);
    for (std::string line; std::getline(in, line);)
        if (line.find(fragment) != std::string::npos) return true;
    return false;
}

struct RunKind {
    const char* name;
    std::vector<std::string> extraArgs;
    bool needsXvfb;
};

class QuitSignalTest : public ::testing::Test {
protected:
    void TearDown() override { xServer.Stop(); }

    ScratchDir scratch{"signal"};
    const fs::path dir = scratch.path;
    PrivateXServer xServer;
};

TEST_F(QuitSignalTest, EveryRunStopsCleanlyOnEachSignal) {
    const std::vector<RunKind> kinds = {
        {"headless", {"--headless", "--frames", "100000000"}, false},
        {"offscreen", {}, false},
        {"window", {}, true},
    };
    for (const RunKind& kind : kinds) {
        std::vector<std::string> env = {"SDL_AUDIODRIVER=dummy"};
        std::vector<std::string> unset;
        if (kind.needsXvfb) {
            if (!OnPath("xvfb-run") || !OnPath("Xvfb")) {
                std::printf("no xvfb-run here: the windowed run is not tried\n");
                continue;
            }
            const std::string display = xServer.Start();
            ASSERT_NE(display, "") << "Xvfb did not start";
            env.push_back("DISPLAY=" + display);
            unset = {"SDL_VIDEODRIVER", "WAYLAND_DISPLAY"};
        } else {
            env.push_back("SDL_VIDEODRIVER=offscreen");
        }
        // The OpenGL driver leaves allocations behind in modules it has
        // unloaded, which a leak checker cannot attribute (see .ci/run).
        if (kind.extraArgs.empty()) env.push_back("ASAN_OPTIONS=detect_leaks=0:abort_on_error=1");
        for (int signal : {SIGINT, SIGTERM, SIGHUP}) {
            SCOPED_TRACE(std::string(kind.name) + " run, signal " + std::to_string(signal));
            const fs::path data = dir / (std::string(kind.name) + std::to_string(signal));
            const fs::path script = dir / "press.txt";
            std::ofstream(script) << "0.3 press " << StyleCard << "\n0.4 tap " << NoObject << "\n";
            std::vector<std::string> argv = {TWINPATH_BINARY, "--data-dir", data.string(), "--start-scene",
                                             "Menu", "--script", script.string()};
            argv.insert(argv.end(), kind.extraArgs.begin(), kind.extraArgs.end());
            const pid_t game = Spawn(argv, env, unset);
            ASSERT_GT(game, 0);

            // The press is behind the game before the signal goes.
            const auto giveUp = Clock::now() + std::chrono::seconds(30);
            while (!LogFileHolds(data / "twinpath.log", NoObject) && Clock::now() < giveUp)
                std::this_thread::sleep_for(std::chrono::milliseconds(20));
            ASSERT_TRUE(LogFileHolds(data / "twinpath.log", NoObject)) << "the script never ran";

            ASSERT_EQ(::kill(game, signal), 0);
            const std::optional<int> status = WaitFor(game, std::chrono::seconds(1));
            if (!status) {
                ::kill(game, SIGKILL);
                ::waitpid(game, nullptr, 0);
                ADD_FAILURE() << "still running a second after the signal";
                continue;
            }
            ASSERT_TRUE(WIFEXITED(*status)) << "ended by signal " << WTERMSIG(*status) << ", not by its own shutdown";
            EXPECT_EQ(WEXITSTATUS(*status), 128 + signal);

            Log log;
            log.SetQuiet(true);
            auto store = SqliteStore::Open((data / "settings.db").string(), log);
            EXPECT_EQ(store->GetInt(StoreKeys::SelStyle), PressedStyle);
            EXPECT_FALSE(log.Contains("Store:")) << log.Lines().front();
        }
    }
}

}  // namespace
}  // namespace twinpath
