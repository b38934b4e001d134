#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/GameObject.h"

namespace twinpath {

class Engine;

// The objects of the loaded scene. It owns every object created in it; a
// destroyed object leaves the tree at once but its memory stays until the
// scene is unloaded, so references held by game code stay safe to test.
class Scene {
public:
    explicit Scene(Engine& engine) : engine_(engine) {}

    GameObject* CreateObject(const std::string& name, GameObject* parent = nullptr);

    // "A/B/C": C under B under the root object A; a leading "/" is allowed.
    GameObject* Find(std::string_view path) const;
    // First living object of that name anywhere in the scene, depth first.
    GameObject* FindByName(std::string_view name) const;

    const std::vector<GameObject*>& roots() const { return roots_; }
    // Every living object, parents before children.
    void ForEach(const std::function<void(GameObject&)>& fn) const;

    Engine& engine() const { return engine_; }

private:
    friend class Engine;
    friend class GameObject;
    void Detach(GameObject* obj);
    void AddRoot(GameObject* obj) { roots_.push_back(obj); }
    // Frees every object not marked persistent (and not below one).
    void UnloadExceptPersistent();

    Engine& engine_;
    std::vector<std::unique_ptr<GameObject>> objects_;
    std::vector<GameObject*> roots_;
};

}  // namespace twinpath
