#include "scenes/GameScene.h"

#include <array>
#include <iterator>

#include "board/MakeCube.h"
#include "engine/Engine.h"
#include "scenes/SceneParts.h"
#include "state/CrossSceneState.h"
#include "state/GameNames.h"

namespace twinpath {

namespace {

// Plays the sound the board asks for through the play status, one request
// per frame, while sound is on. (The game controller takes this over.)
class SoundRequestPlayer : public Behaviour {
public:
    void Start() override {
        source_ = gameObject()->GetComponent<AudioSource>();
        for (std::size_t i = 0; i < clips_.size(); ++i)
            clips_[i] = engine().resources.Load<AudioClip>(Sound::Clips[i]);
        Play(Sound::SD_Start);
    }
    void Update() override {
        if (PlayStatus::PlaySoundIdx >= 1) {
            Play(PlayStatus::PlaySoundIdx);
            PlayStatus::PlaySoundIdx = 0;
        }
    }

private:
    void Play(int id) {
        if (!SelectionState::SelSound || !source_ || id < Sound::SD_Start || id > Sound::SD_OhOh) return;
        source_->clip = clips_[id - 1];
        source_->Play();
    }
    AudioSource* source_ = nullptr;
    std::array<std::shared_ptr<AudioClip>, std::size(Sound::Clips)> clips_{};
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
    engine.CreateObject(ObjectPath::MastObjects);
    engine.CreateObject(ObjectPath::FrameObjects);
    engine.CreateObject(ObjectPath::PathMastObj);
    GameObject* scripts = engine.CreateObject(ObjectPath::Scripts);
    scripts->AddComponent<MakeCube>();
    GameObject* sound = engine.CreateObject("Sound");
    sound->AddComponent<AudioSource>();
    sound->AddComponent<SoundRequestPlayer>();
    AddCanvas(engine);
}

}  // namespace twinpath
