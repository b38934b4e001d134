#pragma once

// Runs a check as a user who cannot read other users' files. Root reads a
// file whatever its mode, so a test of an unreadable file runs its check in
// a child process that has given up root; as anyone else it runs in place.

#include <sys/wait.h>
#include <unistd.h>

namespace twinpath {

// The check's result: true when `check` returned true.
template <typename F>
bool AsUnprivileged(F&& check) {
    if (::geteuid() != 0) return check();
    const pid_t child = ::fork();
    if (child < 0) return false;
    if (child == 0) {
        constexpr uid_t nobody = 65534;
        if (::setgid(nobody) != 0 || ::setuid(nobody) != 0) ::_exit(2);
        ::_exit(check() ? 0 : 1);
    }
    int status = 0;
    if (::waitpid(child, &status, 0) != child) return false;
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

}  // namespace twinpath
