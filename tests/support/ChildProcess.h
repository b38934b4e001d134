#pragma once

// Starting the game (or an X server) as a process of its own, for tests of
// whole runs.

#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fcntl.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <optional>
#include <string>
#include <thread>
#include <vector>

extern char** environ;

namespace twinpath {

inline bool OnPath(const std::string& program) {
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

struct SpawnOptions {
    std::string errFile;      // where stderr goes (made afresh); empty: /dev/null
    bool ownSession = false;  // the child leads a session of its own
};

// Starts `argv` with the signals the game handles at their defaults (a test
// runner may have them ignored), output to /dev/null, and `env` on top of
// this process's environment minus the names in `unset`.
inline pid_t Spawn(const std::vector<std::string>& argv, const std::vector<std::string>& env,
                   const std::vector<std::string>& unset, const SpawnOptions& options = {}) {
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
    short flags = POSIX_SPAWN_SETSIGDEF | POSIX_SPAWN_SETSIGMASK;
    if (options.ownSession) flags |= POSIX_SPAWN_SETSID;
    posix_spawnattr_setflags(&attr, flags);
    posix_spawn_file_actions_t files;
    posix_spawn_file_actions_init(&files);
    posix_spawn_file_actions_addopen(&files, 1, "/dev/null", O_WRONLY, 0);
    if (options.errFile.empty())
        posix_spawn_file_actions_addopen(&files, 2, "/dev/null", O_WRONLY, 0);
    else
        posix_spawn_file_actions_addopen(&files, 2, options.errFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    pid_t pid = -1;
    if (posix_spawnp(&pid, args[0], &files, &attr, args.data(), envp.data()) != 0) pid = -1;
    posix_spawn_file_actions_destroy(&files);
    posix_spawnattr_destroy(&attr);
    return pid;
}

// The wait status of `pid` once it has ended, or nothing after `limit`.
inline std::optional<int> WaitFor(pid_t pid, std::chrono::milliseconds limit) {
    const auto deadline = std::chrono::steady_clock::now() + limit;
    while (true) {
        int status = 0;
        if (::waitpid(pid, &status, WNOHANG) == pid) return status;
        if (std::chrono::steady_clock::now() > deadline) return std::nullopt;
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
}

// A private X server for the length of a test; its display number comes
// back through a pipe.
class PrivateXServer {
public:
    static bool Installed() { return OnPath("Xvfb"); }
    ~PrivateXServer() { Stop(); }

    // The display's name (":N"), or empty when the server did not start.
    std::string Start(const std::string& screen = "800x1000x24") {
        int fds[2];
        if (::pipe(fds) != 0) return {};
        const std::string fd = std::to_string(fds[1]);
        pid_ = Spawn({"Xvfb", "-displayfd", fd, "-nolisten", "tcp", "-screen", "0", screen}, {}, {});
        ::close(fds[1]);
        std::string number;
        char c;
        while (::read(fds[0], &c, 1) == 1 && c != '\n') number += c;
        ::close(fds[0]);
        return number.empty() ? std::string() : ":" + number;
    }

    void Stop() {
        if (pid_ <= 0) return;
        ::kill(pid_, SIGTERM);
        if (!WaitFor(pid_, std::chrono::seconds(5))) {
            ::kill(pid_, SIGKILL);
            ::waitpid(pid_, nullptr, 0);
        }
        pid_ = -1;
    }

private:
    pid_t pid_ = -1;
};

}  // namespace twinpath
