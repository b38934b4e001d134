#include "scenes/Scenes.h"

#include "engine/Engine.h"
#include "scenes/SceneParts.h"

namespace twinpath {

void RegisterScenes(Engine& engine) {
    // Each scene is built in code; the game's controllers join them as they
    // are written. Until then a scene is its camera and an empty canvas.
    for (const char* name : {"Start", "Menu", "Level", "MainGame", "MainGameR"}) {
        engine.RegisterScene(name, [](Engine& e) {
            AddMainCamera(e);
            AddCanvas(e);
        });
    }
}

}  // namespace twinpath
