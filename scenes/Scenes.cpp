#include "scenes/Scenes.h"

#include "engine/Engine.h"
#include "resources/Catalogue.h"
#include "resources/EffectResources.h"
#include "scenes/GameScene.h"
#include "scenes/MenuScenes.h"
#include "scenes/SceneParts.h"
#include "scenes/StartScene.h"
#include "state/GameNames.h"

namespace twinpath {

void RegisterScenes(Engine& engine) {
    // Each scene is built in code, with the object paths its controllers
    // look up.
    RegisterBoardResources(engine.resources);
    RegisterEffectResources(engine.resources);
    engine.RegisterScene(SceneName::MainGame, BuildGameScene);
    engine.RegisterScene(SceneName::MainGameR, BuildGameScene);
    engine.RegisterScene(SceneName::Start, BuildStartScene);
    engine.RegisterScene(SceneName::Menu, BuildMenuScene);
    engine.RegisterScene(SceneName::Level, BuildLevelScene);
}

}  // namespace twinpath
