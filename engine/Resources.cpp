#include "engine/Resources.h"

#include "engine/Log.h"

namespace twinpath {

void Resources::Add(std::shared_ptr<Resource> resource) {
    if (!resource) return;
    items_[resource->path] = std::move(resource);
}

void Resources::AddPrefab(const std::string& path, PrefabFactory factory) { prefabs_[path] = std::move(factory); }

const PrefabFactory* Resources::FindPrefab(const std::string& path) const {
    auto it = prefabs_.find(path);
    if (it == prefabs_.end()) {
        ReportMissing(path);
        return nullptr;
    }
    return &it->second;
}

void Resources::ReportMissing(const std::string& path) const {
    log_.Write("Resource not found: \"" + path + "\"");
}

}  // namespace twinpath
