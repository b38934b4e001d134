// Sound through SDL2_mixer on SDL's dummy audio device: a source's clip
// restarts on its own channel, one-shots overlap, mute keeps the requests.

#include <SDL_mixer.h>
#include <gtest/gtest.h>

#include <cstdlib>

#include "engine/Engine.h"
#include "platform/sdl/SdlAudio.h"
#include "resources/AssetManifest.h"

namespace twinpath {
namespace {

// Checks what a source's Play, PlayOneShot and Stop ask of SdlAudio and what the mixer then plays.
// Each test builds its own SdlAudio, hands it to the fixture's engine, drives the source and
// compares two views: Mix_Playing(-1), the number of channels sounding now, and audio.requested,
// the sounds asked for. The audio is a local that dies before the engine does, so a test that runs
// to its end detaches it with SetAudio(nullptr) first.
class AudioTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Has to come before a test builds its SdlAudio, as SDL picks the driver when audio
        // starts; the 1 replaces a driver already set in the environment.
        setenv("SDL_AUDIODRIVER", "dummy", 1);
        log.SetQuiet(true);
        RegisterAssetManifest(engine.resources, AssetDirectory(), log);
        source = engine.CreateObject("Sound")->AddComponent<AudioSource>();
        source->clip = engine.resources.Load<AudioClip>("Sounds/audio_Final");
        ASSERT_NE(source->clip, nullptr);
    }

    Log log;
    MemoryStore store;
    Engine engine{log, store};
    AudioSource* source = nullptr;
};

TEST_F(AudioTest, PlayRestartsTheClipAndOneShotsOverlap) {
    SdlAudio audio(log, AssetDirectory(), false);
    if (!audio.available()) GTEST_SKIP() << "no audio device, not even the dummy one";
    engine.SetAudio(&audio);
    source->Play();
    source->Play();  // interrupts the first, never a second copy
    EXPECT_EQ(Mix_Playing(-1), 1);
    auto chime = engine.resources.Load<AudioClip>("Sounds/audio_Hint");
    source->PlayOneShot(chime, 0.5f);
    source->PlayOneShot(chime, 0.5f);
    EXPECT_EQ(Mix_Playing(-1), 3);
    source->Stop();
    // Stop ends the clip's channel and leaves the one-shots: 3 - 1 = 2.
    EXPECT_EQ(Mix_Playing(-1), 2);
    // Two Play calls and two one-shots make 4; the interrupted Play still counts and Stop adds
    // nothing.
    EXPECT_EQ(audio.requested.size(), 4u);
    engine.SetAudio(nullptr);
}

// Opened late so the first frame need not wait for the device.
TEST_F(AudioTest, ADeviceOpenedLaterComesUpForTheFirstSoundUnlessMuted) {
    {
        SdlAudio audio(log, AssetDirectory(), false, /*openLater=*/true);
        EXPECT_FALSE(audio.available());
        engine.SetAudio(&audio);
        source->Play();
        if (!audio.available()) GTEST_SKIP() << "no audio device, not even the dummy one";
        EXPECT_EQ(Mix_Playing(-1), 1);
        engine.SetAudio(nullptr);
    }
    SdlAudio muted(log, AssetDirectory(), true, /*openLater=*/true);
    engine.SetAudio(&muted);
    source->Play();
    source->PlayOneShot(source->clip, 1.0f);
    EXPECT_FALSE(muted.available());
    EXPECT_EQ(muted.requested.size(), 2u);
    engine.SetAudio(nullptr);
}

TEST_F(AudioTest, MuteKeepsWhatTheGameAskedForSilent) {
    SdlAudio audio(log, AssetDirectory(), true);
    engine.SetAudio(&audio);
    source->Play();
    source->PlayOneShot(source->clip, 1.0f);
    EXPECT_EQ(audio.requested, (std::vector<std::string>{"Sounds/audio_Final", "Sounds/audio_Final"}));
    if (audio.available()) {
        EXPECT_EQ(Mix_Playing(-1), 0);
    }
    engine.SetAudio(nullptr);
}

}  // namespace
}  // namespace twinpath
