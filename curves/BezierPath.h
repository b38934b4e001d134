#pragma once

#include <vector>

#include "engine/Math.h"

namespace twinpath {

// What a distance past either end of a path means.
enum class EndOfPathInstruction { Loop, Reverse, Stop };

// A chain of cubic Bezier segments in the path's own space, measured once
// into an arc-length table so that points can be asked for by distance.
// Points: anchor, control, control, anchor, control, control, anchor, ...
// (3n + 1 of them for n segments). Fewer than four points make a path of
// length 0 at the first point (or at the origin when there is none).
class BezierPath {
public:
    explicit BezierPath(std::vector<Vec3> points, Vec3 up = Vec3(0, 1, 0));

    float length() const { return length_; }
    const std::vector<Vec3>& points() const { return points_; }
    int segmentCount() const { return static_cast<int>(points_.size() - 1) / 3; }

    Vec3 GetPointAtDistance(float distance, EndOfPathInstruction rule = EndOfPathInstruction::Stop) const;
    // Unit tangent in the direction of travel.
    Vec3 GetDirectionAtDistance(float distance, EndOfPathInstruction rule = EndOfPathInstruction::Stop) const;
    // Local +z along the tangent, local +y as close to the path's up as the
    // tangent allows.
    Quat GetRotationAtDistance(float distance, EndOfPathInstruction rule = EndOfPathInstruction::Stop) const;
    // Distance along the path of the path point nearest to `point`.
    float GetClosestDistanceAlongPath(const Vec3& point) const;

    // Maps any distance into [0, length] by the end rule.
    float Wrap(float distance, EndOfPathInstruction rule) const;

private:
    struct Sample {
        float distance;  // along the path
        int segment;
        float t;  // segment parameter
        Vec3 point;
    };
    Vec3 Evaluate(int segment, float t) const;
    Vec3 Derivative(int segment, float t) const;
    // The table entry at or before `distance` (already wrapped).
    std::size_t SampleBefore(float distance) const;

    std::vector<Vec3> points_;
    Vec3 up_;
    std::vector<Sample> samples_;
    float length_ = 0.0f;
};

}  // namespace twinpath
