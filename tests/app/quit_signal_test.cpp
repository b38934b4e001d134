// A signal stops any run of the game (headless, off screen, in a window)
// within a second through its normal shutdown: the exit status says which
// signal, and the store opens afterwards with what the run wrote before it.

#include <gtest/gtest.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fcntl.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "engine/Log.h"
#include "engine/SqliteStore.h"
#include "state/StoreKeys.h"

extern char** environ;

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

bool OnPath(const std::string& program) {
    const char* path = std::getenv("PATH");
    if (!path) return false;
    std::string dirs = path;
    for (std::size_t start = 0; start <= dirs.size();) {
        const std::size_t end = std::min(dirs.find(':', start), dirs.size());
        if (::access((dirs.substr(start, end - start) + "/" + program).c_str(), X_OK) == 0) return true;
        start = end + 1;
    }
    return false;
}

// Starts `argv` with the signals the game handles at their defaults (a test
// runner may have them ignored), output to /dev/null, and `env` on top of
// this process's environment minus the names in `unset`.
pid_t Spawn(const std::vector<std::string>& argv, const std::vector<std::string>& env,
            const std::vector<std::string>& unset) {
    std::vector<std::string> environment;
    for (char** e = environ; *e; ++e) {
        const std::string entry = *e;
        bool drop = false;
        for (const auto& name : unset) drop = drop || entry.rfind(name + "=", 0) == 0;
        for (const auto& extra : env) drop = drop || entry.rfind(extra.substr(0, extra.find('=') + 1), 0) == 0;
        if (!drop) environment.push_back(entry);
    }
    environment.insert(environment.end(), env.begin(), env.end());
    std::vector<char*> args, envp;
    for (const auto& a : argv) args.push_back(const_cast<char*>(a.c_str()));
    for (const auto& e : environment) envp.push_back(const_cast<char*>(e.c_str()));
    args.push_back(nullptr);
    envp.push_back(nullptr);

    posix_spawnattr_t attr;
    posix_spawnattr_init(&attr);
    sigset_t defaults, none;
    sigemptyset(&defaults);
    for (int s : {SIGINT, SIGTERM, SIGHUP}) sigaddset(&defaults, s);
    sigemptyset(&none);
    posix_spawnattr_setsigdefault(&attr, &defaults);
    posix_spawnattr_setsigmask(&attr, &none);
    posix_spawnattr_setflags(&attr, POSIX_SPAWN_SETSIGDEF | POSIX_SPAWN_SETSIGMASK);
    posix_spawn_file_actions_t files;
    posix_spawn_file_actions_init(&files);
    posix_spawn_file_actions_addopen(&files, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&files, 2, "/dev/null", O_WRONLY, 0);
    pid_t pid = -1;
    if (posix_spawnp(&pid, args[0], &files, &attr, args.data(), envp.data()) != 0) pid = -1;
    posix_spawn_file_actions_destroy(&files);
    posix_spawnattr_destroy(&attr);
    return pid;
}

// The wait status of `pid` once it has ended, or nothing after `limit`.
std::optional<int> WaitFor(pid_t pid, std::chrono::milliseconds limit) {
    const auto deadline = Clock::now() + limit;
    while (true) {
        int status = 0;
        if (::waitpid(pid, &status, WNOHANG) == pid) return status;
        if (Clock::now() > deadline) return std::nullopt;
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
}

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
    void SetUp() override {
        dir = fs::path(::testing::TempDir()) / ("twinpath_signal_" + std::to_string(::getpid()));
        fs::remove_all(dir);
        fs::create_directories(dir);
    }
    void TearDown() override {
        if (xvfb > 0) {
            ::kill(xvfb, SIGTERM);
            if (!WaitFor(xvfb, std::chrono::seconds(5))) {
                ::kill(xvfb, SIGKILL);
                ::waitpid(xvfb, nullptr, 0);
            }
        }
        fs::remove_all(dir);
    }

    // A private X server; its display number comes back through a pipe.
    std::string StartXvfb() {
        int fds[2];
        if (::pipe(fds) != 0) return {};
        const std::string fd = std::to_string(fds[1]);
        xvfb = Spawn({"Xvfb", "-displayfd", fd, "-nolisten", "tcp", "-screen", "0", "800x1000x24"}, {}, {});
        ::close(fds[1]);
        std::string number;
        char c;
        while (::read(fds[0], &c, 1) == 1 && c != '\n') number += c;
        ::close(fds[0]);
        return number.empty() ? std::string() : ":" + number;
    }

    fs::path dir;
    pid_t xvfb = -1;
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
            const std::string display = StartXvfb();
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
