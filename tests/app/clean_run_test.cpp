// A run of the game leaves nothing behind and says nothing but its own
// lines: no session bus started for it outlives it, and the sound library's
// complaints about a missing card stay out of the terminal.

#include <gtest/gtest.h>
#include <signal.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "tests/support/ChildProcess.h"
#include "tests/support/Files.h"

namespace twinpath {
namespace {

namespace fs = std::filesystem;

// Variables that would hand the game a bus, a display or a sound driver
// from the machine the tests run on.
const std::vector<std::string> MachineChoices = {"SDL_VIDEODRIVER", "SDL_AUDIODRIVER", "AUDIODEV", "WAYLAND_DISPLAY",
                                                 "DBUS_SESSION_BUS_ADDRESS", "XDG_RUNTIME_DIR"};

std::string FileText(const fs::path& file) {
    std::string text = ReadAll(file);
    std::replace(text.begin(), text.end(), '\0', ' ');
    return text;
}

// The processes started by a run of the game: those of its session, and
// those that carry its mark in their environment (a daemon leaves the
// session but keeps what it inherited). The game itself is gone by then.
std::vector<pid_t> ProcessesOf(pid_t session, const std::string& mark) {
    std::vector<pid_t> found;
    std::error_code ec;
    for (const auto& entry : fs::directory_iterator("/proc", ec)) {
        const std::string name = entry.path().filename().string();
        if (name.find_first_not_of("0123456789") != std::string::npos) continue;
        const pid_t pid = static_cast<pid_t>(std::stol(name));
        if (pid == ::getpid()) continue;
        // Fields after the command name (which may hold spaces): state,
        // parent, group, session.
        const std::string stat = ReadAll(entry.path() / "stat");
        const std::size_t close = stat.rfind(')');
        if (close == std::string::npos) continue;
        std::istringstream fields(stat.substr(close + 1));
        std::string state;
        long parent = 0, group = 0, sessionOf = 0;
        fields >> state >> parent >> group >> sessionOf;
        if (state == "Z") continue;  // ended, waiting for its parent to hear of it
        const std::string environment = ReadAll(entry.path() / "environ");
        if (sessionOf == session || environment.find(mark + '\0') != std::string::npos) found.push_back(pid);
    }
    return found;
}

class CleanRunTest : public ::testing::Test {
protected:
    void TearDown() override { xServer.Stop(); }

    struct Outcome {
        bool exitedCleanly = false;
        std::string terminal;  // what the game wrote to stderr
        std::string log;       // its log file, every line
        std::vector<std::string> leftBehind;  // command lines
    };

    // A run in a session of its own, with `env` on top of this process's
    // environment minus the machine's own choices.
    Outcome Play(const std::string& name, std::vector<std::string> env, const std::vector<std::string>& args) {
        const fs::path data = dir / name;
        const fs::path err = dir / (name + ".err");
        const std::string mark = "TWINPATH_TEST_RUN=" + std::to_string(::getpid()) + "-" + name;
        env.push_back(mark);
        // The OpenGL driver leaves allocations behind in modules it has
        // unloaded, which a leak checker cannot attribute (see .ci/run).
        env.push_back("ASAN_OPTIONS=detect_leaks=0:abort_on_error=1");
        std::vector<std::string> argv = {TWINPATH_BINARY, "--data-dir", data.string(), "--seed", "7", "--frames", "40"};
        argv.insert(argv.end(), args.begin(), args.end());
        SpawnOptions options;
        options.errFile = err.string();
        options.ownSession = true;
        const pid_t game = Spawn(argv, env, MachineChoices, options);
        Outcome out;
        if (game <= 0) {
            ADD_FAILURE() << name << ": the game did not start";
            return out;
        }
        const std::optional<int> status = WaitFor(game, std::chrono::seconds(120));
        if (!status) {
            ::kill(game, SIGKILL);
            ::waitpid(game, nullptr, 0);
        }
        out.exitedCleanly = status && WIFEXITED(*status) && WEXITSTATUS(*status) == 0;
        out.terminal = ReadAll(err);
        out.log = ReadAll(data / "twinpath.log");
        for (const pid_t pid : ProcessesOf(game, mark)) {
            out.leftBehind.push_back(std::to_string(pid) + " " + FileText("/proc/" + std::to_string(pid) + "/cmdline"));
            ::kill(pid, SIGTERM);  // started by this test's run: nothing else should keep it
        }
        return out;
    }

    std::string StartDisplay() {
        if (!PrivateXServer::Installed()) return {};
        const std::string display = xServer.Start();
        EXPECT_NE(display, "") << "Xvfb did not start";
        return display;
    }

    ScratchDir scratch{"clean_run"};
    const fs::path dir = scratch.path;
    PrivateXServer xServer;
};

std::string Joined(const std::vector<std::string>& lines) {
    std::string all;
    for (const auto& line : lines) all += line + "\n";
    return all;
}

// On a desktop with no session bus in the environment, D-Bus starts one for
// the first library that asks: a dbus-launch and a dbus-daemon, which stay
// after the game has gone unless the game keeps them from starting.
TEST_F(CleanRunTest, NothingTheGameStartsOutlivesIt) {
    const std::string display = StartDisplay();
    if (display.empty()) GTEST_SKIP() << "no Xvfb here: the windowed run is not tried";
    if (::access("/usr/bin/dbus-launch", X_OK) != 0)
        std::printf("no dbus-launch here: no session bus could start, the run is checked all the same\n");
    const Outcome window = Play("window", {"DISPLAY=" + display, "SDL_AUDIODRIVER=dummy"}, {});
    EXPECT_TRUE(window.exitedCleanly) << window.terminal;
    EXPECT_TRUE(window.leftBehind.empty()) << "still running after the game ended:\n" << Joined(window.leftBehind);
}

// Every line on the terminal is one of the game's own: each is in its log
// file too, where the sound library's messages are kept as well.
TEST_F(CleanRunTest, TheTerminalShowsOnlyTheGamesOwnLines) {
    struct Case {
        std::string name;
        std::vector<std::string> env;
        bool noCard;  // the sound device cannot open on any machine
    };
    std::vector<Case> cases = {
        {"offscreen", {"SDL_VIDEODRIVER=offscreen"}, false},
        {"alsa-no-card", {"SDL_VIDEODRIVER=offscreen", "SDL_AUDIODRIVER=alsa", "AUDIODEV=plughw:CARD=NoSuchCard"}, true},
    };
    if (const std::string display = StartDisplay(); !display.empty())
        cases.push_back({"window", {"DISPLAY=" + display}, false});
    else
        std::printf("no Xvfb here: the windowed run is not tried\n");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Outcome out = Play(c.name, c.env, {});
        EXPECT_TRUE(out.exitedCleanly) << out.terminal;
        std::istringstream lines(out.terminal);
        for (std::string line; std::getline(lines, line);) {
            if (line.empty()) continue;
            EXPECT_NE(out.log.find(line + "\n"), std::string::npos) << "not the game's: " << line;
        }
        if (c.noCard) {
            EXPECT_NE(out.terminal.find("No audio device"), std::string::npos) << out.terminal;
            EXPECT_NE(out.log.find("\nALSA lib "), std::string::npos) << "the sound library's own lines are kept";
        }
    }
}

}  // namespace
}  // namespace twinpath
