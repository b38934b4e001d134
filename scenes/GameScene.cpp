#include "scenes/GameScene.h"

#include <array>

#include "board/MakeCube.h"
#include "engine/Engine.h"
#include "scenes/GameEffects.h"
#include "scenes/SceneParts.h"
#include "state/CrossSceneState.h"

namespace twinpath {

namespace {

// Plays the sound the board asks for through the play status, one request
// per frame, while sound is on. (The game controller takes this over.)
class SoundRequestPlayer : public Behaviour {
public:
    void Start() override {
        static const std::array<const char*, 8> clips = {
            "Sounds/audio_Start", "Sounds/audio_Paired",  "Sounds/audio_Final", "Sounds/audio_Hint",
            "Sounds/audio_Reshuffle", "Sounds/audio_Clicked", "Sounds/audio_Error", "Sounds/audio_OhOh"};
        source_ = gameObject()->GetComponent<AudioSource>();
        for (std::size_t i = 0; i < clips.size(); ++i) clips_[i] = engine().resources.Load<AudioClip>(clips[i]);
        Play(1);
    }
    void Update() override {
        if (PlayStatus::PlaySoundIdx >= 1) {
            Play(PlayStatus::PlaySoundIdx);
            PlayStatus::PlaySoundIdx = 0;
        }
    }

private:
    void Play(int id) {
        if (!SelectionState::SelSound || !source_ || id < 1 || id > 8) return;
        source_->clip = clips_[id - 1];
        source_->Play();
    }
    AudioSource* source_ = nullptr;
    std::array<std::shared_ptr<AudioClip>, 8> clips_{};
};

// The picture behind the board: the theme of the mode.
int ThemeNumber() {
    if (SelectionState::SelChallenge == 1) return 4;
    if (SelectionState::SelChallenge >= 2) return 5;
    return SelectionState::SelModern ? 2 : 1;
}

}  // namespace

void BuildGameScene(Engine& engine) {
    AddMainCamera(engine);
    GameObject* background = engine.CreateObject("Background");
    GameObject* back = engine.CreateObject("playback0", background);
    back->localPosition = Vec3(0, 0, 5);
    auto* sprite = back->AddComponent<SpriteRenderer>();
    sprite->sprite = engine.resources.Load<Sprite>("Main/" + std::to_string(ThemeNumber()) + "/play_back");
    engine.CreateObject("MastObjects");
    engine.CreateObject("FrameObjects");
    engine.CreateObject("PathMastObj");
    GameObject* scripts = engine.CreateObject("Scripts");
    scripts->AddComponent<MakeCube>();
    AddGameEffects(engine, scripts);
    GameObject* sound = engine.CreateObject("Sound");
    sound->AddComponent<AudioSource>();
    sound->AddComponent<SoundRequestPlayer>();
    AddCanvas(engine);
}

}  // namespace twinpath
