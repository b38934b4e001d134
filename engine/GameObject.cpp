/*
 * Keeps a tree of scene nodes linked and derives world-space values from it on demand. World
 * transforms are not cached: the queries climb through parent_ and the setters convert a world
 * value back into the local fields, so those fields are the only stored pose. A node is listed
 * either among its parent's children or with the scene's roots, and SetParent moves it between the
 * two. Components are owned here, while behaviours are also announced to the engine.
 */
#include "engine/GameObject.h"

#include <algorithm>
#include <glm/gtc/matrix_transform.hpp>

#include "engine/Engine.h"
#include "engine/Scene.h"

namespace twinpath {

GameObject::GameObject(Scene& scene, std::string name) : scene_(&scene), name_(std::move(name)) {}

Engine& GameObject::engine() const { return scene_->engine(); }

bool GameObject::activeInHierarchy() const {
    for (const GameObject* o = this; o; o = o->parent_)
        if (!o->active_ || o->destroyed_) return false;
    return true;
}

void GameObject::SetParent(GameObject* parent, bool keepWorld) {
    if (parent == parent_ || parent == this) return;
    for (GameObject* p = parent; p; p = p->parent_)
        if (p == this) return;  // would make a cycle
    // Read before the links change: both calls go through parent_, so afterwards they would give
    // the pose under the new parent.
    Vec3 worldPos = position();
    Quat worldRot = rotation();
    if (parent_)
        parent_->RemoveChild(this);
    else
        scene_->Detach(this);
    parent_ = parent;
    if (parent_)
        parent_->children_.push_back(this);
    else
        scene_->AddRoot(this);
    // Only position and rotation are restored. localScale stays as it was, so the world size
    // follows the new parent's scale.
    if (keepWorld) {
        SetPosition(worldPos);
        SetRotation(worldRot);
    }
}

void GameObject::RemoveChild(GameObject* child) {
    children_.erase(std::remove(children_.begin(), children_.end(), child), children_.end());
}

// Takes one segment per call. For "A/B" the head is "A", and "B" is looked up among the children
// of each match. Inactive objects are found too; destroyed ones are skipped with their whole
// subtree.
GameObject* GameObject::FindAlongPath(const std::vector<GameObject*>& candidates, std::string_view path) {
    while (!path.empty() && path.front() == '/') path.remove_prefix(1);
    if (path.empty()) return nullptr;
    const size_t slash = path.find('/');
    const std::string_view head = path.substr(0, slash);
    // Every living object of that name is tried: the path may go on below a
    // later one of two same-named siblings.
    for (GameObject* c : candidates) {
        if (c->destroyed_ || c->name_ != head) continue;
        if (slash == std::string_view::npos) return c;
        if (GameObject* found = FindAlongPath(c->children_, path.substr(slash + 1))) return found;
    }
    return nullptr;
}

GameObject* GameObject::Find(std::string_view path) const { return FindAlongPath(children_, path); }

std::string GameObject::Path() const {
    std::string p = name_;
    for (const GameObject* o = parent_; o; o = o->parent_) p = o->name_ + "/" + p;
    return p;
}

// Applied to a point, this scales first, then rotates, then translates.
Mat4 GameObject::LocalMatrix() const {
    Mat4 m = glm::translate(Mat4(1.0f), localPosition);
    m = m * glm::mat4_cast(localRotation);
    return glm::scale(m, localScale);
}

Mat4 GameObject::WorldMatrix() const { return parent_ ? parent_->WorldMatrix() * LocalMatrix() : LocalMatrix(); }

Vec3 GameObject::position() const { return parent_ ? Vec3(parent_->WorldMatrix() * Vec4(localPosition, 1)) : localPosition; }

void GameObject::SetPosition(const Vec3& world) {
    // The inverse exists only while no scale in the parent chain is zero.
    localPosition = parent_ ? Vec3(glm::inverse(parent_->WorldMatrix()) * Vec4(world, 1)) : world;
}

Quat GameObject::rotation() const { return parent_ ? parent_->rotation() * localRotation : localRotation; }

void GameObject::SetRotation(const Quat& world) {
    localRotation = parent_ ? glm::inverse(parent_->rotation()) * world : world;
}

Vec3 GameObject::lossyScale() const { return parent_ ? parent_->lossyScale() * localScale : localScale; }

void GameObject::Attach(std::unique_ptr<Component> c) {
    // The owner is set before the engine hears of the behaviour, and the raw pointer is taken
    // before the move empties `c`.
    c->owner_ = this;
    Component* raw = c.get();
    components_.push_back(std::move(c));
    if (auto* b = dynamic_cast<Behaviour*>(raw)) engine().OnBehaviourAdded(b);
}

int GameObject::SendMessage(const std::string& name, const MessageArg& arg) {
    if (destroyed_) return 0;
    int receivers = 0;
    // Index loop: a handler may add components to this object.
    for (size_t i = 0; i < components_.size(); ++i)
        if (auto* b = dynamic_cast<Behaviour*>(components_[i].get()))
            if (b->HandleMessage(name, arg)) ++receivers;
    if (receivers == 0) engine().NoteUnreceivedMessage(name, *this);
    return receivers;
}

}  // namespace twinpath
