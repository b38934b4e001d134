#include "scenes/Scenes.h"

#include "engine/Engine.h"
#include "resources/Catalogue.h"
#include "resources/EffectResources.h"
#include "scenes/GameScene.h"
#include "scenes/SceneParts.h"

namespace twinpath {

void RegisterScenes(Engine& engine) {
    // Each scene is built in code; the game's controllers join them as they
    // are written. Until then a scene is its camera and an empty canvas.
    RegisterBoardResources(engine.resources);
    RegisterEffectResources(engine.resources);
    engine.RegisterScene("MainGame", BuildGameScene);
    engine.RegisterScene("MainGameR", BuildGameScene);
    engine.RegisterScene("Start", [](Engine& e) {
        AddMainCamera(e);
        GameObject* canvas = AddCanvas(e);
        // The start-up picture over the whole portrait layout.
        GameObject* splash = e.CreateObject("Splash", canvas);
        auto* rt = splash->AddComponent<RectTransform>();
        rt->size = canvas->GetComponent<Canvas>()->referenceResolution;
        splash->AddComponent<Image>()->sprite = e.resources.Load<Sprite>("Start/splash");
    });
    for (const char* name : {"Menu", "Level"}) {
        engine.RegisterScene(name, [](Engine& e) {
            AddMainCamera(e);
            AddCanvas(e);
        });
    }
}

}  // namespace twinpath
