#include "platform/sdl/AlsaMessages.h"

#include <SDL_loadso.h>

#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <mutex>

namespace twinpath {

namespace {

constexpr std::size_t kMaxHeld = 64;

std::mutex heldMutex;
std::vector<std::string> held;

#if defined(__linux__) && !defined(__ANDROID__)
using LocalHandler = void (*)(const char*, int, const char*, int, const char*, va_list);
using SetLocalHandler = LocalHandler (*)(LocalHandler);
SetLocalHandler setLocal = nullptr;

// ALSA's own layout of a message, without the terminal. It may come from
// the sound thread: the lines wait here for the main thread's log.
__attribute__((format(printf, 5, 6))) void Hold(const char* file, int line, const char* function, int err,
                                                const char* format, ...) {
    va_list args;
    va_start(args, format);
    // ALSA silences some of its own calls (the search for devices) with a
    // handler of the thread, which only its default handler asks for.
    if (setLocal) {
        const LocalHandler local = setLocal(nullptr);
        setLocal(local);
        if (local) {
            local(file, line, function, err, format, args);
            va_end(args);
            return;
        }
    }
    char text[512];
    std::vsnprintf(text, sizeof text, format, args);
    va_end(args);
    std::string message = std::string("ALSA lib ") + (file ? file : "?") + ":" + std::to_string(line) + ":(" +
                          (function ? function : "?") + ") " + text;
    if (err != 0) message += std::string(": ") + std::strerror(std::abs(err));
    const std::lock_guard<std::mutex> lock(heldMutex);
    if (held.size() < kMaxHeld) held.push_back(std::move(message));
}

using ErrorHandler = void (*)(const char*, int, const char*, int, const char*, ...);
using SetErrorHandler = int (*)(ErrorHandler);
#endif

}  // namespace

void HoldAlsaMessages() {
#if defined(__linux__) && !defined(__ANDROID__)
    static const bool installed = [] {
        // The library stays loaded for the rest of the run: it keeps the
        // handler, and SDL's ALSA (linked or loaded later) is this one.
        void* alsa = SDL_LoadObject("libasound.so.2");
        if (!alsa) return false;
        auto set = reinterpret_cast<SetErrorHandler>(SDL_LoadFunction(alsa, "snd_lib_error_set_handler"));
        // Older ALSA has no handlers per thread: all of its messages are held.
        setLocal = reinterpret_cast<SetLocalHandler>(SDL_LoadFunction(alsa, "snd_lib_error_set_local"));
        if (set && set(&Hold) == 0) return true;
        setLocal = nullptr;
        SDL_UnloadObject(alsa);
        return false;
    }();
    (void)installed;
#endif
}

std::vector<std::string> TakeAlsaMessages() {
    const std::lock_guard<std::mutex> lock(heldMutex);
    std::vector<std::string> out;
    out.swap(held);
    return out;
}

}  // namespace twinpath
