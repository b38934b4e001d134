/*
 * Builds the opening scene: camera, canvas, splash picture, and then the controller that moves on
 * to the menu.
 */
#include "scenes/StartScene.h"

#include "engine/Engine.h"
#include "scenes/SceneParts.h"
#include "state/GameNames.h"
#include "startup/StartScript.h"

namespace twinpath {

void BuildStartScene(Engine& e) {
    AddMainCamera(e);
    GameObject* canvas = AddCanvas(e);
    // The start-up picture over the whole portrait layout.
    GameObject* splash = e.CreateObject("Splash", canvas);
    auto* rt = splash->AddComponent<RectTransform>();
    // The size is read from the canvas component, so the canvas must be made before the splash.
    rt->size = canvas->GetComponent<Canvas>()->referenceResolution;
    splash->AddComponent<Image>()->sprite = e.resources.Load<Sprite>(ResourcePath::Splash);
    StartScript::EnsureController(e, /*loadsMenu=*/true);
}

}  // namespace twinpath
