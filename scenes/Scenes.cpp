#include "scenes/Scenes.h"

#include "engine/Engine.h"
#include "resources/Catalogue.h"
#include "scenes/GameScene.h"
#include "scenes/SceneParts.h"
#include "state/GameNames.h"

namespace twinpath {

void RegisterScenes(Engine& engine) {
    // Each scene is built in code; the game's controllers join them as they
    // are written. Until then a scene is its camera and an empty canvas.
    RegisterBoardResources(engine.resources);
    engine.RegisterScene(SceneName::MainGame, BuildGameScene);
    engine.RegisterScene(SceneName::MainGameR, BuildGameScene);
    engine.RegisterScene(SceneName::Start, [](Engine& e) {
        AddMainCamera(e);
        GameObject* canvas = AddCanvas(e);
        // The start-up picture over the whole portrait layout.
        GameObject* splash = e.CreateObject("Splash", canvas);
        auto* rt = splash->AddComponent<RectTransform>();
        rt->size = canvas->GetComponent<Canvas>()->referenceResolution;
        splash->AddComponent<Image>()->sprite = e.resources.Load<Sprite>(ResourcePath::Splash);
    });
    for (const char* name : {SceneName::Menu, SceneName::Level}) {
        engine.RegisterScene(name, [](Engine& e) {
            AddMainCamera(e);
            AddCanvas(e);
        });
    }
}

}  // namespace twinpath
