/*
 * Opens the platform's SDL2_mixer shared library at run time and fills a table of function
 * pointers from it, through which callers then reach the mixer. The work is done on the first
 * Load, and its outcome, table or error text, is kept in a static that answers the later calls. It
 * is all or nothing: one absent function fails the whole load.
 */
#include "platform/sdl/MixerLibrary.h"

#include <SDL_loadso.h>

namespace twinpath {

namespace {

#if defined(_WIN32)
constexpr const char* kLibraryName = "SDL2_mixer.dll";
#elif defined(__APPLE__)
constexpr const char* kLibraryName = "libSDL2_mixer-2.0.0.dylib";
#elif defined(__ANDROID__)
constexpr const char* kLibraryName = "libSDL2_mixer.so";
#else
constexpr const char* kLibraryName = "libSDL2_mixer-2.0.so.0";
#endif

// `Function` is deduced from the table's field, so the cast gives the pointer its declared type.
// `missing` keeps the first name not found: with Mix_Volume and Mix_Pause both absent it ends as
// "Mix_Volume".
template <typename Function>
bool Find(void* library, const char* name, Function& out, std::string& missing) {
    out = reinterpret_cast<Function>(SDL_LoadFunction(library, name));
    if (!out && missing.empty()) missing = name;
    return out != nullptr;
}

struct Loaded {
    MixerLibrary mixer;
    bool ok = false;
    std::string error;
};

Loaded LoadOnce() {
    Loaded loaded;
    void* library = SDL_LoadObject(kLibraryName);
    if (!library) {
        loaded.error = std::string(kLibraryName) + " cannot be loaded: " + SDL_GetError();
        return loaded;
    }
    MixerLibrary& m = loaded.mixer;
    std::string missing;
    Find(library, "Mix_OpenAudio", m.OpenAudio, missing);
    Find(library, "Mix_CloseAudio", m.CloseAudio, missing);
    Find(library, "Mix_AllocateChannels", m.AllocateChannels, missing);
    Find(library, "Mix_ReserveChannels", m.ReserveChannels, missing);
    Find(library, "Mix_LoadWAV_RW", m.LoadWAV_RW, missing);
    Find(library, "Mix_FreeChunk", m.FreeChunk, missing);
    Find(library, "Mix_PlayChannelTimed", m.PlayChannelTimed, missing);
    Find(library, "Mix_HaltChannel", m.HaltChannel, missing);
    Find(library, "Mix_Volume", m.Volume, missing);
    Find(library, "Mix_Pause", m.Pause, missing);
    Find(library, "Mix_Resume", m.Resume, missing);
    Find(library, "Mix_PauseMusic", m.PauseMusic, missing);
    Find(library, "Mix_ResumeMusic", m.ResumeMusic, missing);
    Find(library, "Mix_Playing", m.Playing, missing);
    Find(library, "Mix_GetChunk", m.GetChunk, missing);
    // Pointers already found go stale with the unload, but `ok` stays false, so Load hands out
    // null and not the table.
    if (!missing.empty()) {
        loaded.error = std::string(kLibraryName) + " has no " + missing;
        SDL_UnloadObject(library);
        return loaded;
    }
    loaded.ok = true;  // stays loaded for the rest of the run
    return loaded;
}

}  // namespace

const MixerLibrary* MixerLibrary::Load(std::string& error) {
    // A failure is remembered as well and not tried again. The pointer returned leads into this
    // static, so callers must not free it.
    static const Loaded loaded = LoadOnce();
    if (!loaded.ok) error = loaded.error;
    return loaded.ok ? &loaded.mixer : nullptr;
}

}  // namespace twinpath
