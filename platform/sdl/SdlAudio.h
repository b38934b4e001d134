#pragma once

// Sound through SDL2_mixer: every audio source owns a channel for its
// current clip (Play restarts it there), one-shots take any free channel.
// Without an audio device everything stays silent after one log line.

#include <map>
#include <set>
#include <vector>
#include <string>

#include "engine/Engine.h"

struct Mix_Chunk;

namespace twinpath {

struct MixerLibrary;

class SdlAudio : public AudioBackend {
public:
    // `openLater` leaves the device shut until Open() or the first sound:
    // opening it need not hold up the first frame. A muted run never opens
    // it then.
    SdlAudio(Log& log, std::string assetDir, bool mute, bool openLater = false);
    ~SdlAudio() override;
    bool available() const { return open_; }
    // Opens the device, once; later calls do nothing.
    void Open();

    void Play(AudioSource& source) override;
    void Stop(AudioSource& source) override;
    void PlayOneShot(AudioSource& source, const AudioClip& clip, float volume) override;
    void SetPaused(bool paused) override;
    void ReleaseUnused(const std::set<std::string>& clipsInUse) override;
    bool paused() const { return paused_; }
    // Sound files held in memory now.
    std::vector<std::string> loadedClips() const;

    // What the game asked for, played or not (muted runs and tests read it).
    std::vector<std::string> requested;

private:
    Mix_Chunk* Chunk(const std::string& file);
    int ChannelFor(AudioSource& source);
    // ALSA's messages held since the last call, into the log as plain lines.
    void LogAlsaMessages();

    Log& log_;
    std::string assetDir_;
    bool mute_;
    const MixerLibrary* mix_ = nullptr;  // loaded with the device
    bool open_ = false;
    bool paused_ = false;
    bool tried_ = false;  // Open() ran, whether or not a device came up
    std::map<std::string, Mix_Chunk*> chunks_;
    std::map<const AudioSource*, int> channels_;
    int nextChannel_ = 0;
};

}  // namespace twinpath
