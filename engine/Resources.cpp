/*
 * Keeps resources and prefab factories by path; adding a resource replaces one of the same type,
 * and a failed prefab lookup is logged.
 */
#include "engine/Resources.h"

#include <typeinfo>

#include "engine/Log.h"

namespace twinpath {

void Resources::Add(std::shared_ptr<Resource> resource) {
    if (!resource) return;
    const Resource& r = *resource;
    for (auto [it, end] = items_.equal_range(resource->path); it != end; ++it) {
        const Resource& held = *it->second;
        // Compares the exact dynamic type, so a Sprite and a Material at one path both stay.
        if (typeid(held) == typeid(r)) {
            it->second = std::move(resource);
            return;
        }
    }
    items_.emplace(resource->path, std::move(resource));
}

void Resources::AddPrefab(const std::string& path, PrefabFactory factory) { prefabs_[path] = std::move(factory); }

const PrefabFactory* Resources::FindPrefab(const std::string& path) const {
    auto it = prefabs_.find(path);
    if (it == prefabs_.end()) {
        ReportMissing(path);
        return nullptr;
    }
    // Points into the map: a later AddPrefab at this path changes what the caller sees.
    return &it->second;
}

void Resources::ReportMissing(const std::string& path) const {
    log_.Warn("Resource not found: \"" + path + "\"");
}

}  // namespace twinpath
