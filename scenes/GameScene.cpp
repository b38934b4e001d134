#include "scenes/GameScene.h"

#include "board/MakeCube.h"
#include "engine/Engine.h"
#include "scenes/SceneParts.h"

namespace twinpath {

void BuildGameScene(Engine& engine) {
    AddMainCamera(engine);
    engine.CreateObject("MastObjects");
    engine.CreateObject("FrameObjects");
    engine.CreateObject("PathMastObj");
    GameObject* scripts = engine.CreateObject("Scripts");
    scripts->AddComponent<MakeCube>();
    AddCanvas(engine);
}

}  // namespace twinpath
