#pragma once

// Sound in the browser: Web Audio through emscripten's OpenAL. Each audio
// source owns an OpenAL source (Play restarts its clip there), one-shots
// take the next of a small pool. Browsers start sound only from a user's
// gesture: the device opens on the first touch, click or key.

#include <map>
#include <set>
#include <string>
#include <vector>

#include "engine/Engine.h"

namespace twinpath {

class WebAudio : public AudioBackend {
public:
    WebAudio(Log& log, std::string assetDir, bool mute);
    ~WebAudio() override;
    // Opens the device, once; call from a gesture's event handler.
    void Open();
    bool available() const { return open_; }

    void Play(AudioSource& source) override;
    void Stop(AudioSource& source) override;
    void PlayOneShot(AudioSource& source, const AudioClip& clip, float volume) override;
    void SetPaused(bool paused) override;
    void ReleaseUnused(const std::set<std::string>& clipsInUse) override;

private:
    unsigned Buffer(const std::string& file);
    unsigned SourceFor(AudioSource& source);
    bool Sounding(unsigned source) const;

    Log& log_;
    std::string assetDir_;
    bool mute_;
    bool tried_ = false, open_ = false, paused_ = false;
    void* device_ = nullptr;
    void* context_ = nullptr;
    std::map<std::string, unsigned> buffers_;  // 0: the file could not be read
    std::map<const AudioSource*, unsigned> sources_;
    std::vector<unsigned> oneShots_;
    std::size_t nextOneShot_ = 0;
    std::vector<unsigned> pausedHere_;  // what SetPaused(true) held
};

}  // namespace twinpath
