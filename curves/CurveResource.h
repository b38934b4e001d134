#pragma once

#include <memory>
#include <string>

#include "curves/BezierPath.h"
#include "engine/Resources.h"

namespace twinpath {

class Engine;
class GameObject;

// A curve loaded by path. Instantiating the same path gives an object
// named after the curve's last path element with a PathCreator on it.
class CurveResource : public Resource {
public:
    std::shared_ptr<const BezierPath> curve;
};

// Registers `curve` under `path` both as a curve resource and as a prefab
// that builds the curve's object.
void RegisterCurve(Resources& resources, const std::string& path, BezierPath curve);

}  // namespace twinpath
