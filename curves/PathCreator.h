#pragma once

#include <functional>
#include <map>
#include <memory>

#include "curves/BezierPath.h"
#include "engine/Component.h"

namespace twinpath {

// The curve component: a Bezier path placed in the scene by its object's
// transform. Queries take and give world positions and rotations; distances
// are measured along the path in its own units (curve objects are not
// scaled). Listeners hear of every change of the path or of the transform
// that is announced through SetPath or NotifyPathModified.
class PathCreator : public Component {
public:
    const BezierPath* path() const { return path_.get(); }
    void SetPath(std::shared_ptr<const BezierPath> path);
    // For code that moved the curve's object and wants followers to re-seat.
    void NotifyPathModified();

    float length() const { return path_ ? path_->length() : 0.0f; }
    Vec3 GetPointAtDistance(float distance, EndOfPathInstruction rule = EndOfPathInstruction::Stop) const;
    Quat GetRotationAtDistance(float distance, EndOfPathInstruction rule = EndOfPathInstruction::Stop) const;
    float GetClosestDistanceAlongPath(const Vec3& worldPoint) const;

    int AddPathUpdatedListener(std::function<void()> listener);
    void RemovePathUpdatedListener(int id);
    std::size_t listenerCount() const { return listeners_.size(); }

private:
    std::shared_ptr<const BezierPath> path_;
    std::map<int, std::function<void()>> listeners_;
    int nextListenerId_ = 1;
};

}  // namespace twinpath
