/*
 * Puts a shared curve into the world: results computed in the curve's own space go out through the
 * object's transform, and world points come in through its inverse. Without a path or an owner the
 * queries fall back to neutral values or local space.
 */
#include "curves/PathCreator.h"

#include "engine/GameObject.h"

namespace twinpath {

void PathCreator::SetPath(std::shared_ptr<const BezierPath> path) {
    // Replaced before the notification, so listeners already read the new curve.
    path_ = std::move(path);
    NotifyPathModified();
}

void PathCreator::NotifyPathModified() {
    // Copy: a listener may unregister itself.
    auto listeners = listeners_;
    // A listener removed by an earlier one in this round is still called, since the copy holds it.
    for (auto& [id, fn] : listeners) fn();
}

Vec3 PathCreator::GetPointAtDistance(float distance, EndOfPathInstruction rule) const {
    const Vec3 local = path_ ? path_->GetPointAtDistance(distance, rule) : Vec3(0);
    const GameObject* o = gameObject();
    return o ? Vec3(o->WorldMatrix() * Vec4(local, 1)) : local;
}

Quat PathCreator::GetRotationAtDistance(float distance, EndOfPathInstruction rule) const {
    const Quat local = path_ ? path_->GetRotationAtDistance(distance, rule) : Quat(1, 0, 0, 0);
    const GameObject* o = gameObject();
    return o ? o->rotation() * local : local;
}

float PathCreator::GetClosestDistanceAlongPath(const Vec3& worldPoint) const {
    if (!path_) return 0.0f;
    const GameObject* o = gameObject();
    const Vec3 local = o ? Vec3(glm::inverse(o->WorldMatrix()) * Vec4(worldPoint, 1)) : worldPoint;
    return path_->GetClosestDistanceAlongPath(local);
}

int PathCreator::AddPathUpdatedListener(std::function<void()> listener) {
    const int id = nextListenerId_++;
    // Ids count up and are not reused, so removing a stale id does nothing.
    listeners_[id] = std::move(listener);
    return id;
}

void PathCreator::RemovePathUpdatedListener(int id) { listeners_.erase(id); }

}  // namespace twinpath
