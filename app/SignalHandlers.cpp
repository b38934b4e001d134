#include "app/SignalHandlers.h"

#include <csignal>

#include "engine/QuitSignal.h"

namespace twinpath {

namespace {

extern "C" void OnQuitSignal(int signal) { QuitSignal::Raise(signal); }

}  // namespace

void InstallQuitSignalHandlers() {
    for (int signal : {SIGINT, SIGTERM, SIGHUP}) {
        // nohup asks for a run that outlives its terminal; keep its wish.
        // SIGINT and SIGTERM always stop the game, in a background job too.
        struct sigaction previous {};
        if (signal == SIGHUP && sigaction(signal, nullptr, &previous) == 0 && previous.sa_handler == SIG_IGN) continue;
        struct sigaction action {};
        action.sa_handler = OnQuitSignal;
        sigemptyset(&action.sa_mask);
        // Restart interrupted reads and writes: the store must not see a
        // failed call because the player pressed Ctrl-C.
        action.sa_flags = SA_RESTART;
        sigaction(signal, &action, nullptr);
    }
}

void IgnoreBrokenPipes() {
    struct sigaction action {};
    action.sa_handler = SIG_IGN;
    sigemptyset(&action.sa_mask);
    sigaction(SIGPIPE, &action, nullptr);
}

}  // namespace twinpath
