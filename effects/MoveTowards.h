#pragma once

#include "engine/Math.h"

namespace twinpath {

// One step of a straight-line move: at most `maxStep` towards `target`,
// landing exactly on it once it is that close.
inline Vec3 MoveTowards(const Vec3& current, const Vec3& target, float maxStep) {
    const Vec3 delta = target - current;
    const float distance = glm::length(delta);
    if (distance <= maxStep || distance == 0.0f) return target;
    return current + delta * (maxStep / distance);
}

}  // namespace twinpath
