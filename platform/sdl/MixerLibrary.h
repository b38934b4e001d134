#pragma once

// SDL2_mixer, loaded when the sound device first opens rather than with the
// program: it brings some thirty libraries of its own (decoders, a
// synthesizer, their dependencies), whose loading would otherwise come
// before the title shows. A muted run never loads it.

#include <SDL_mixer.h>

#include <string>

namespace twinpath {

struct MixerLibrary {
    decltype(&::Mix_OpenAudio) OpenAudio = nullptr;
    decltype(&::Mix_CloseAudio) CloseAudio = nullptr;
    decltype(&::Mix_AllocateChannels) AllocateChannels = nullptr;
    decltype(&::Mix_ReserveChannels) ReserveChannels = nullptr;
    decltype(&::Mix_LoadWAV_RW) LoadWAV_RW = nullptr;
    decltype(&::Mix_FreeChunk) FreeChunk = nullptr;
    decltype(&::Mix_PlayChannelTimed) PlayChannelTimed = nullptr;
    decltype(&::Mix_HaltChannel) HaltChannel = nullptr;
    decltype(&::Mix_Volume) Volume = nullptr;
    decltype(&::Mix_Pause) Pause = nullptr;
    decltype(&::Mix_Resume) Resume = nullptr;
    decltype(&::Mix_PauseMusic) PauseMusic = nullptr;
    decltype(&::Mix_ResumeMusic) ResumeMusic = nullptr;
    decltype(&::Mix_Playing) Playing = nullptr;
    decltype(&::Mix_GetChunk) GetChunk = nullptr;

    // The library, loaded once for the process; null (with `error` set)
    // where it or one of its functions cannot be found.
    static const MixerLibrary* Load(std::string& error);
};

}  // namespace twinpath
