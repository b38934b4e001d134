#pragma once

#include <atomic>

namespace twinpath {

// The number of the signal that asked the game to stop (SIGINT, SIGTERM,
// SIGHUP), 0 while none has. A signal handler sets it and the frame loops
// read it, so it must stay a lock-free atomic: nothing else is safe to touch
// from a handler.
struct QuitSignal {
    static inline std::atomic<int> received{0};
    static_assert(std::atomic<int>::is_always_lock_free);

    static void Raise(int signal) { received.store(signal, std::memory_order_relaxed); }
    static int Received() { return received.load(std::memory_order_relaxed); }
    static void Clear() { received.store(0, std::memory_order_relaxed); }
};

}  // namespace twinpath
