#include "scenes/Scenes.h"

#include "engine/Engine.h"
#include "resources/Catalogue.h"
#include "resources/EffectResources.h"
#include "scenes/GameScene.h"
#include "scenes/MenuScenes.h"
#include "scenes/SceneParts.h"
#include "scenes/StartScene.h"

namespace twinpath {

void RegisterScenes(Engine& engine) {
    // Each scene is built in code; the game's controllers join them as they
    // are written. Until then a scene is its camera and an empty canvas.
    RegisterBoardResources(engine.resources);
    RegisterEffectResources(engine.resources);
    engine.RegisterScene("MainGame", BuildGameScene);
    engine.RegisterScene("MainGameR", BuildGameScene);
    engine.RegisterScene("Start", BuildStartScene);
    engine.RegisterScene("Menu", BuildMenuScene);
    engine.RegisterScene("Level", BuildLevelScene);
}

}  // namespace twinpath
