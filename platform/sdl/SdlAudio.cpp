/*
 * Turns the engine's sound requests into mixer calls. Play and PlayOneShot note the request, stop
 * there if muted or paused, open the device if that was not tried yet, fetch the clip from a cache
 * of loaded chunks and start it on a channel. Once opening is over, `open_` guards the use of the
 * mixer; Chunk leaves that check to its callers. ReleaseUnused thins the cache, sparing what still
 * sounds.
 */
#include "platform/sdl/SdlAudio.h"

#include <SDL.h>

#include "platform/sdl/AlsaMessages.h"
#include "platform/sdl/MixerLibrary.h"

#include <algorithm>

namespace twinpath {

namespace {
constexpr int kSourceChannels = 8;   // reserved, one per audio source
constexpr int kTotalChannels = 24;   // the rest play one-shots
}  // namespace

SdlAudio::SdlAudio(Log& log, std::string assetDir, bool mute, bool openLater)
    : log_(log), assetDir_(std::move(assetDir)), mute_(mute) {
    if (!openLater) Open();
}

void SdlAudio::Open() {
    // A failed attempt is not repeated either, so later sounds return here and the warning is
    // logged once.
    if (tried_) return;
    tried_ = true;
    std::string error;
    mix_ = MixerLibrary::Load(error);
    if (!mix_) {
        log_.Warn("No sound mixer; the game runs silently (" + error + ")");
        return;
    }
    // ALSA's complaints while SDL looks for a device go to the log file; the
    // terminal gets the game's one line.
    HoldAlsaMessages();
    // The mixer is opened only if SDL's audio came up: 44100 Hz, 16-bit samples, stereo, 1024
    // sample frames at a time.
    const bool opened = SDL_InitSubSystem(SDL_INIT_AUDIO) == 0 && mix_->OpenAudio(44100, AUDIO_S16SYS, 2, 1024) == 0;
    LogAlsaMessages();
    if (!opened) {
        log_.Warn(std::string("No audio device; the game runs silently (") + SDL_GetError() + ")");
        return;
    }
    open_ = true;
    mix_->AllocateChannels(kTotalChannels);
    // Keeps channels 0 to 7 out of the search for a free one, which leaves 8 to 23 for one-shots.
    mix_->ReserveChannels(kSourceChannels);
}

SdlAudio::~SdlAudio() {
    if (open_) {
        // Channels stop before their chunks are freed, and the chunks go before the mixer closes.
        mix_->HaltChannel(-1);
        for (auto& [file, chunk] : chunks_)
            if (chunk) mix_->FreeChunk(chunk);
        mix_->CloseAudio();
    }
    if (tried_) SDL_QuitSubSystem(SDL_INIT_AUDIO);
    LogAlsaMessages();  // what the device said while it played
}

void SdlAudio::LogAlsaMessages() {
    for (const std::string& line : TakeAlsaMessages()) log_.Write(line);
}

Mix_Chunk* SdlAudio::Chunk(const std::string& file) {
    // A failed load is cached as null, so a missing file is neither read nor warned about again
    // until ReleaseUnused drops the entry.
    if (auto it = chunks_.find(file); it != chunks_.end()) return it->second;
    // The final 1 has the mixer close the file handle itself.
    Mix_Chunk* chunk = mix_->LoadWAV_RW(SDL_RWFromFile((assetDir_ + "/" + file + ".wav").c_str(), "rb"), 1);
    if (!chunk) log_.Warn("Sound \"" + file + "\" cannot be loaded: " + SDL_GetError());
    chunks_[file] = chunk;
    return chunk;
}

int SdlAudio::ChannelFor(AudioSource& source) {
    auto it = channels_.find(&source);
    if (it != channels_.end()) return it->second;
    // Sources take channels in turn on first use and keep them. The counter's 0 to 7 give channels
    // 0 to 7 and 8 gives 0 again, so a ninth source shares with the first.
    const int channel = nextChannel_++ % kSourceChannels;
    channels_[&source] = channel;
    return channel;
}

void SdlAudio::Play(AudioSource& source) {
    if (!source.clip) return;
    requested.push_back(source.clip->file);
    if (mute_ || paused_) return;
    Open();
    if (!open_) return;
    Mix_Chunk* chunk = Chunk(source.clip->file);
    if (!chunk) return;
    const int channel = ChannelFor(source);
    mix_->HaltChannel(channel);  // the current clip restarts, interrupting itself
    // Volume is cut to 0 to 1 and scaled to the mixer's 0 to 128: 0.5 gives 64, 1.7 gives 128.
    mix_->Volume(channel, static_cast<int>(std::clamp(source.volume, 0.0f, 1.0f) * MIX_MAX_VOLUME));
    // A loop count of -1 repeats without end, 0 plays once; the last -1 sets no time limit.
    mix_->PlayChannelTimed(channel, chunk, source.loop ? -1 : 0, -1);
}

void SdlAudio::Stop(AudioSource& source) {
    if (!open_) return;
    auto it = channels_.find(&source);
    if (it != channels_.end()) mix_->HaltChannel(it->second);
}

void SdlAudio::PlayOneShot(AudioSource&, const AudioClip& clip, float volume) {
    requested.push_back(clip.file);
    if (mute_ || paused_) return;
    Open();
    if (!open_) return;
    Mix_Chunk* chunk = Chunk(clip.file);
    if (!chunk) return;
    // -1 asks for a free unreserved channel. If there is none the result is negative and the sound
    // is dropped. The volume can only follow, once the channel is known.
    const int channel = mix_->PlayChannelTimed(-1, chunk, 0, -1);
    if (channel >= 0) mix_->Volume(channel, static_cast<int>(std::clamp(volume, 0.0f, 1.0f) * MIX_MAX_VOLUME));
}

void SdlAudio::SetPaused(bool paused) {
    // Kept even while the device is shut, since Play and PlayOneShot check it before opening one.
    paused_ = paused;
    if (!open_) return;
    if (paused) {
        mix_->Pause(-1);
        mix_->PauseMusic();
    } else {
        mix_->Resume(-1);
        mix_->ResumeMusic();
    }
}

void SdlAudio::ReleaseUnused(const std::set<std::string>& clipsInUse) {
    if (!open_) return;
    // Chunks on a playing channel stay even if `clipsInUse` lacks them, because freeing one would
    // cut its sound off. A later call can free them.
    std::set<const Mix_Chunk*> sounding;
    for (int channel = 0; channel < kTotalChannels; ++channel)
        if (mix_->Playing(channel)) sounding.insert(mix_->GetChunk(channel));  // paused ones count as playing
    for (auto it = chunks_.begin(); it != chunks_.end();) {
        const bool keep = it->second && (clipsInUse.count(it->first) > 0 || sounding.count(it->second) > 0);
        if (keep) {
            ++it;
            continue;
        }
        // A file that failed to load is forgotten too, so it is tried again.
        if (it->second) mix_->FreeChunk(it->second);
        it = chunks_.erase(it);
    }
}

std::vector<std::string> SdlAudio::loadedClips() const {
    std::vector<std::string> files;
    // Null entries are files that failed to load and hold no memory, so they are left out.
    for (const auto& [file, chunk] : chunks_)
        if (chunk) files.push_back(file);
    return files;
}

}  // namespace twinpath
