/*
 * Loads clips into OpenAL buffers on their first play and attaches them to sources that sound
 * them. Until Open has succeeded, and while muted or paused, play requests are dropped, not
 * queued. Buffers stay cached by file name until ReleaseUnused finds them neither in use nor
 * sounding, while sources last until the destructor. SetPaused notes which sources it held, so
 * that resuming can play those again.
 */
#include "platform/web/WebAudio.h"

#include <AL/al.h>
#include <AL/alc.h>

#include <algorithm>

#include "engine/Log.h"
#include "platform/web/WavFile.h"

namespace twinpath {

namespace {
// The thirteenth one-shot takes the first one's source and cuts it off if it still sounds.
constexpr std::size_t kOneShots = 12;
}  // namespace

WebAudio::WebAudio(Log& log, std::string assetDir, bool mute)
    : log_(log), assetDir_(std::move(assetDir)), mute_(mute) {}

// Sources go before buffers, because OpenAL refuses to delete a buffer that a source still holds.
// The context is released before it is destroyed, and the device closes last. If Open never
// succeeded there is nothing to free, since buffers and sources are made only once open_ is set.
WebAudio::~WebAudio() {
    if (!open_) return;
    for (auto& [source, id] : sources_) alDeleteSources(1, &id);
    if (!oneShots_.empty()) alDeleteSources(static_cast<ALsizei>(oneShots_.size()), oneShots_.data());
    for (auto& [file, id] : buffers_)
        if (id) alDeleteBuffers(1, &id);
    alcMakeContextCurrent(nullptr);
    alcDestroyContext(static_cast<ALCcontext*>(context_));
    alcCloseDevice(static_cast<ALCdevice*>(device_));
}

void WebAudio::Open() {
    if (tried_ || mute_) return;
    // Set before the attempt, so a failure is logged once and later gestures do not try again.
    tried_ = true;
    ALCdevice* device = alcOpenDevice(nullptr);
    ALCcontext* context = device ? alcCreateContext(device, nullptr) : nullptr;
    if (!context || !alcMakeContextCurrent(context)) {
        log_.Warn("No Web Audio; the game runs silently");
        if (context) alcDestroyContext(context);
        if (device) alcCloseDevice(device);
        return;
    }
    device_ = device;
    context_ = context;
    open_ = true;
    oneShots_.resize(kOneShots);
    alGenSources(static_cast<ALsizei>(kOneShots), oneShots_.data());
    log_.Write("Sound through Web Audio");
}

// A failed load is cached as 0, so a missing file is read and logged once, not on each play.
// ReleaseUnused drops such entries, after which the next play tries the file again.
unsigned WebAudio::Buffer(const std::string& file) {
    if (auto it = buffers_.find(file); it != buffers_.end()) return it->second;
    WavSound sound;
    std::string error;
    ALuint id = 0;
    if (ReadWavFile(assetDir_ + "/" + file + ".wav", sound, error)) {
        const ALenum format = sound.channels == 2 ? (sound.bitsPerSample == 16 ? AL_FORMAT_STEREO16 : AL_FORMAT_STEREO8)
                                                  : (sound.bitsPerSample == 16 ? AL_FORMAT_MONO16 : AL_FORMAT_MONO8);
        alGenBuffers(1, &id);
        // OpenAL copies the samples, so the local sound may go when the function returns.
        alBufferData(id, format, sound.data.data(), static_cast<ALsizei>(sound.data.size()), sound.sampleRate);
    } else {
        log_.Warn("Sound \"" + file + "\" cannot be loaded: " + error);
    }
    buffers_[file] = id;
    return id;
}

// The AudioSource's address serves only as a key and is never followed from the map.
unsigned WebAudio::SourceFor(AudioSource& source) {
    if (auto it = sources_.find(&source); it != sources_.end()) return it->second;
    ALuint id = 0;
    alGenSources(1, &id);
    sources_[&source] = id;
    return id;
}

bool WebAudio::Sounding(unsigned source) const {
    ALint state = AL_STOPPED;
    alGetSourcei(source, AL_SOURCE_STATE, &state);
    // Paused counts as sounding: the source will go on from its buffer, which must not be deleted
    // meanwhile.
    return state == AL_PLAYING || state == AL_PAUSED;
}

void WebAudio::Play(AudioSource& source) {
    if (!source.clip || mute_ || paused_ || !open_) return;
    const ALuint buffer = Buffer(source.clip->file);
    if (!buffer) return;
    const ALuint id = SourceFor(source);
    alSourceStop(id);  // the current clip restarts, interrupting itself
    // OpenAL rejects a new buffer on a playing or paused source, so the stop has to come first.
    alSourcei(id, AL_BUFFER, static_cast<ALint>(buffer));
    alSourcef(id, AL_GAIN, std::clamp(source.volume, 0.0f, 1.0f));
    alSourcei(id, AL_LOOPING, source.loop ? AL_TRUE : AL_FALSE);
    alSourcePlay(id);
}

void WebAudio::Stop(AudioSource& source) {
    if (!open_) return;
    if (auto it = sources_.find(&source); it != sources_.end()) alSourceStop(it->second);
}

// The AudioSource is not used: a one-shot neither interrupts the source's own clip nor ends with
// Stop.
void WebAudio::PlayOneShot(AudioSource&, const AudioClip& clip, float volume) {
    if (mute_ || paused_ || !open_) return;
    const ALuint buffer = Buffer(clip.file);
    if (!buffer) return;
    const ALuint id = oneShots_[nextOneShot_++ % oneShots_.size()];
    alSourceStop(id);
    alSourcei(id, AL_BUFFER, static_cast<ALint>(buffer));
    alSourcef(id, AL_GAIN, std::clamp(volume, 0.0f, 1.0f));
    alSourcei(id, AL_LOOPING, AL_FALSE);
    alSourcePlay(id);
}

void WebAudio::SetPaused(bool paused) {
    if (paused == paused_) return;
    // Recorded even before the device is open, so that a device opened during a pause stays silent
    // until the resume.
    paused_ = paused;
    if (!open_) return;
    if (paused) {
        pausedHere_.clear();
        auto hold = [&](ALuint id) {
            ALint state = AL_STOPPED;
            alGetSourcei(id, AL_SOURCE_STATE, &state);
            // Stopped sources are left out, since playing them on resume would start their clips
            // from the beginning; a paused one continues where it was.
            if (state != AL_PLAYING) return;
            alSourcePause(id);
            pausedHere_.push_back(id);
        };
        for (auto& [source, id] : sources_) hold(id);
        for (ALuint id : oneShots_) hold(id);
    } else {
        for (ALuint id : pausedHere_) alSourcePlay(id);
        pausedHere_.clear();
    }
}

// Works in two passes: it first collects the buffers of playing or paused sources, then drops each
// cached buffer that is neither among them nor named in clipsInUse. A clip still sounding outlasts
// this call and can go in a later one.
void WebAudio::ReleaseUnused(const std::set<std::string>& clipsInUse) {
    if (!open_) return;
    std::set<ALint> sounding;
    auto note = [&](ALuint id) {
        if (!Sounding(id)) return;
        ALint buffer = 0;
        alGetSourcei(id, AL_BUFFER, &buffer);
        sounding.insert(buffer);
    };
    for (auto& [source, id] : sources_) note(id);
    for (ALuint id : oneShots_) note(id);
    for (auto it = buffers_.begin(); it != buffers_.end();) {
        const bool keep = it->second && (clipsInUse.count(it->first) || sounding.count(static_cast<ALint>(it->second)));
        if (keep) {
            ++it;
            continue;
        }
        if (it->second) {
            // A stopped source still names its buffer, which then cannot go.
            for (auto& [source, id] : sources_) {
                ALint held = 0;
                alGetSourcei(id, AL_BUFFER, &held);
                // Only silent sources can match here, as a sounding one would have kept the
                // buffer, so detaching is allowed and cuts nothing off.
                if (held == static_cast<ALint>(it->second)) alSourcei(id, AL_BUFFER, 0);
            }
            for (ALuint id : oneShots_) {
                ALint held = 0;
                alGetSourcei(id, AL_BUFFER, &held);
                if (held == static_cast<ALint>(it->second)) alSourcei(id, AL_BUFFER, 0);
            }
            alDeleteBuffers(1, &it->second);
        }
        it = buffers_.erase(it);
    }
}

}  // namespace twinpath
