#include "scenes/GameScene.h"

#include "board/MakeCube.h"
#include "engine/Engine.h"
#include "scenes/GameEffects.h"
#include "play/BoardCursor.h"
#include "play/PlayScript.h"
#include "scenes/PlayHud.h"
#include "scenes/SceneParts.h"
#include "state/GameNames.h"

namespace twinpath {

void BuildGameScene(Engine& engine) {
    GameObject* camera = AddMainCamera(engine);
    GameObject* background = engine.CreateObject("Background");
    GameObject* back = engine.CreateObject("playback0", background);
    back->localPosition = Vec3(0, 0, 5);
    // The controller puts the theme's picture on it when the game starts.
    back->AddComponent<SpriteRenderer>();
    engine.CreateObject(ObjectPath::MastObjects);
    engine.CreateObject(ObjectPath::FrameObjects);
    engine.CreateObject(ObjectPath::PathMastObj);
    GameObject* scripts = engine.CreateObject(ObjectPath::Scripts);
    scripts->AddComponent<MakeCube>();
    AddGameEffects(engine, scripts);

    // The HUD first: the controller's update then runs after the time bar's
    // own countdown, and the bar shows the time that is really left.
    BuildPlayHud(engine);
    GameObject* controller = engine.CreateObject(ObjectPath::PlayScript);
    controller->AddComponent<AudioSource>();
    auto* play = controller->AddComponent<PlayScript>();
    play->_camPlayer = camera->GetComponent<Camera>();
    controller->AddComponent<BoardCursor>();
    auto clip = [&](int id) { return engine.resources.Load<AudioClip>(Sound::Clips[id - 1]); };
    play->audio_Start = clip(Sound::SD_Start);
    play->audio_Paired = clip(Sound::SD_Paired);
    play->audio_Final = clip(Sound::SD_Final);
    play->audio_Hint = clip(Sound::SD_Hint);
    play->audio_Reshuffle = clip(Sound::SD_Reshuffle);
    play->audio_Clicked = clip(Sound::SD_Clicked);
    play->audio_Error = clip(Sound::SD_Error);
    play->audio_OhOh = clip(Sound::SD_OhOh);
    AddCanvas(engine);
}

}  // namespace twinpath
