/*
 * Stores a curve as a shared constant resource and registers a prefab builder that holds the same
 * pointer, so the objects built from it share one curve.
 */
#include "curves/CurveResource.h"

#include "curves/PathCreator.h"
#include "engine/Engine.h"

namespace twinpath {

void RegisterCurve(Resources& resources, const std::string& path, BezierPath curve) {
    auto resource = std::make_shared<CurveResource>();
    resource->path = path;
    resource->curve = std::make_shared<const BezierPath>(std::move(curve));
    resources.Add(resource);
    // Without a slash, find_last_of returns npos and npos + 1 is 0, so the whole path becomes the
    // name.
    const std::string name = path.substr(path.find_last_of('/') + 1);
    std::shared_ptr<const BezierPath> shape = resource->curve;
    resources.AddPrefab(path, [name, shape](Engine& engine, GameObject* parent) {
        GameObject* obj = engine.CreateObject(name, parent);
        obj->AddComponent<PathCreator>()->SetPath(shape);
        return obj;
    });
}

}  // namespace twinpath
