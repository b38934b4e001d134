/*
 * Builds, searches and unloads the object tree. objects_ owns the memory, while roots_ and the
 * child lists hold plain pointers into it, so they must change together. FindByName and ForEach
 * skip a destroyed object with everything below it; an unload frees the destroyed ones and those
 * with no persistent object at or above them.
 */
#include "engine/Scene.h"

#include <algorithm>

namespace twinpath {

GameObject* Scene::CreateObject(const std::string& name, GameObject* parent) {
    objects_.push_back(std::make_unique<GameObject>(*this, name));
    // The object itself stays put when objects_ grows, so this pointer remains valid.
    GameObject* obj = objects_.back().get();
    if (parent) {
        obj->parent_ = parent;
        parent->children_.push_back(obj);
    } else {
        roots_.push_back(obj);
    }
    return obj;
}

void Scene::Detach(GameObject* obj) { roots_.erase(std::remove(roots_.begin(), roots_.end(), obj), roots_.end()); }

GameObject* Scene::Find(std::string_view path) const { return GameObject::FindAlongPath(roots_, path); }

namespace {
GameObject* FindByNameBelow(GameObject* obj, std::string_view name) {
    if (obj->destroyed()) return nullptr;
    if (obj->name() == name) return obj;
    for (GameObject* c : obj->children())
        if (GameObject* f = FindByNameBelow(c, name)) return f;
    return nullptr;
}
void Visit(GameObject* obj, const std::function<void(GameObject&)>& fn) {
    if (obj->destroyed()) return;
    // Runs before the child list is copied, so children that fn adds to obj are visited too.
    fn(*obj);
    // Copy: the visitor may create children.
    const std::vector<GameObject*> children = obj->children();
    for (GameObject* c : children) Visit(c, fn);
}
bool UnderPersistent(const GameObject* obj) {
    for (const GameObject* o = obj; o; o = o->parent())
        if (o->persistent()) return true;
    return false;
}
}  // namespace

GameObject* Scene::FindByName(std::string_view name) const {
    for (GameObject* r : roots_)
        if (GameObject* f = FindByNameBelow(r, name)) return f;
    return nullptr;
}

void Scene::ForEach(const std::function<void(GameObject&)>& fn) const {
    // A copy, since fn may add or detach roots; roots it adds are not visited.
    const std::vector<GameObject*> roots = roots_;
    for (GameObject* r : roots) Visit(r, fn);
}

void Scene::UnloadExceptPersistent() {
    // Decide everything while every object is still alive, then free.
    std::vector<GameObject*> roots;
    for (GameObject* r : roots_)
        if (!r->destroyed() && r->persistent()) roots.push_back(r);
    std::vector<std::unique_ptr<GameObject>> kept;
    for (auto& o : objects_)
        if (!o->destroyed() && UnderPersistent(o.get())) kept.push_back(std::move(o));
    roots_ = std::move(roots);
    // Frees whatever was not moved to kept; roots_ no longer names those objects by now.
    objects_ = std::move(kept);
}

}  // namespace twinpath
