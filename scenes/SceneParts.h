#pragma once

#include <string>

namespace twinpath {

class Engine;
class GameObject;

// Pieces every scene has.
GameObject* AddMainCamera(Engine& engine);
GameObject* AddCanvas(Engine& engine, const std::string& name = "Canvas");

}  // namespace twinpath
