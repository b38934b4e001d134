#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/Component.h"
#include "engine/Math.h"

namespace twinpath {

class Scene;
class Engine;

// A node of the scene tree: name, active flag, parent and children, a
// transform and components. Objects are owned by their scene and stay
// allocated until the scene is unloaded, so a pointer to a destroyed object
// never dangles; it just reports destroyed() and is gone from every lookup.
class GameObject {
public:
    GameObject(Scene& scene, std::string name);
    GameObject(const GameObject&) = delete;
    GameObject& operator=(const GameObject&) = delete;

    const std::string& name() const { return name_; }
    void SetName(std::string name) { name_ = std::move(name); }

    bool activeSelf() const { return active_; }
    bool activeInHierarchy() const;
    void SetActive(bool active) { active_ = active; }

    bool destroyed() const { return destroyed_; }
    bool persistent() const { return persistent_; }

    GameObject* parent() const { return parent_; }
    const std::vector<GameObject*>& children() const { return children_; }
    // Keeps the world pose when `keepWorld`, like re-parenting in an editor.
    void SetParent(GameObject* parent, bool keepWorld = false);
    // Child path "A/B" below this object; a leading "/" is allowed.
    GameObject* Find(std::string_view path) const;
    // Path from the root, "Canvas/PlayPanel/PbHint".
    std::string Path() const;

    // Transform. Local values are relative to the parent.
    Vec3 localPosition{0};
    Vec3 localScale{1};
    Quat localRotation{1, 0, 0, 0};

    Vec3 localEulerAngles() const { return QuatToEuler(localRotation); }
    void SetLocalEulerAngles(const Vec3& deg) { localRotation = EulerToQuat(deg); }

    Mat4 LocalMatrix() const;
    Mat4 WorldMatrix() const;
    Vec3 position() const;
    void SetPosition(const Vec3& world);
    Quat rotation() const;
    void SetRotation(const Quat& world);
    Vec3 eulerAngles() const { return QuatToEuler(rotation()); }
    void SetEulerAngles(const Vec3& deg) { SetRotation(EulerToQuat(deg)); }
    Vec3 lossyScale() const;

    template <typename T, typename... Args>
    T* AddComponent(Args&&... args) {
        auto c = std::make_unique<T>(std::forward<Args>(args)...);
        T* raw = c.get();
        Attach(std::move(c));
        return raw;
    }
    template <typename T>
    T* GetComponent() const {
        for (auto& c : components_)
            if (auto* t = dynamic_cast<T*>(c.get())) return t;
        return nullptr;
    }
    template <typename T>
    std::vector<T*> GetComponents() const {
        std::vector<T*> out;
        for (auto& c : components_)
            if (auto* t = dynamic_cast<T*>(c.get())) out.push_back(t);
        return out;
    }
    const std::vector<std::unique_ptr<Component>>& components() const { return components_; }

    // Delivers a named message to every behaviour of this object that
    // handles it. Returns the number of receivers; none is not an error
    // (test runs log it, see Engine::SetLogUnreceivedMessages).
    int SendMessage(const std::string& name, const MessageArg& arg = {});

    Scene& scene() const { return *scene_; }
    Engine& engine() const;

private:
    friend class Scene;
    friend class Engine;
    void Attach(std::unique_ptr<Component> c);
    void RemoveChild(GameObject* child);
    // The path walk of Find and Scene::Find: the first segment among
    // `candidates`, the rest below it.
    static GameObject* FindAlongPath(const std::vector<GameObject*>& candidates, std::string_view path);

    Scene* scene_;
    std::string name_;
    bool active_ = true;
    bool destroyed_ = false;
    bool persistent_ = false;
    GameObject* parent_ = nullptr;
    std::vector<GameObject*> children_;
    std::vector<std::unique_ptr<Component>> components_;
};

}  // namespace twinpath
