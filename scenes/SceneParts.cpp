/*
 * Supplies the camera and canvas that scene builders start from.
 */
#include "scenes/SceneParts.h"

#include "engine/Engine.h"

namespace twinpath {

GameObject* AddMainCamera(Engine& engine) {
    GameObject* cam = engine.CreateObject("Main Camera");
    cam->localPosition = Vec3(0, 0, -2.8f);
    auto* c = cam->AddComponent<Camera>();
    // At 90 degrees the view reaches as far to either side as it looks ahead: 2.8 units at a
    // distance of 2.8.
    c->fieldOfView = 90.0f;
    c->nearClipPlane = 0.1f;
    c->farClipPlane = 200.0f;
    return cam;
}

GameObject* AddCanvas(Engine& engine, const std::string& name) {
    GameObject* canvas = engine.CreateObject(name);
    canvas->AddComponent<Canvas>();
    return canvas;
}

}  // namespace twinpath
