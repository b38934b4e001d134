/*
 * Measures a chain of cubic segments once, in the constructor, into a table of points with their
 * running distance, then answers queries from that table. A distance query wraps its input by the
 * end rule, finds the table entry before it and blends towards the next entry, while the
 * closest-point query walks the table's chords instead. The members are written only during
 * construction, so the const queries share them without any order of calls.
 */
#include "curves/BezierPath.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace twinpath {

namespace {
// Table resolution: enough that the chord error of the authored curves
// stays far below a pixel.
constexpr int kSamplesPerSegment = 64;
}  // namespace

// Keeps 3n + 1 points: nine points become 1 + 3 * (8 / 3) = 7, which is two segments, and two or
// three points shrink to the first one.
BezierPath::BezierPath(std::vector<Vec3> points, Vec3 up) : points_(std::move(points)), up_(up) {
    // A trailing partial segment cannot be evaluated; drop it.
    if (points_.size() >= 4)
        points_.resize(1 + 3 * ((points_.size() - 1) / 3));
    else if (points_.size() > 1)
        points_.resize(1);
    const Vec3 first = points_.empty() ? Vec3(0) : points_.front();
    // Pushed even for a path without points, so the table is never empty and the queries may read
    // its front entry.
    samples_.push_back({0.0f, 0, 0.0f, first});
    // With no points the unsigned size() - 1 wraps, the cast makes it -1, and -1 / 3 is 0, so the
    // loop is skipped.
    for (int s = 0; s < segmentCount(); ++s)
        for (int i = 1; i <= kSamplesPerSegment; ++i) {
            // Starts at 1 because a segment's t 0 is the anchor that the table already ends with;
            // n segments give 64n + 1 entries.
            const float t = static_cast<float>(i) / kSamplesPerSegment;
            const Vec3 p = Evaluate(s, t);
            // The chord is added before the push so that the entry carries its own distance. The
            // length is a sum of chords, the same measure the queries interpolate in.
            length_ += glm::distance(samples_.back().point, p);
            samples_.push_back({length_, s, t, p});
        }
}

// Segment s begins at point 3s and shares its last anchor with segment s + 1. There is no range
// check: s must be below segmentCount().
Vec3 BezierPath::Evaluate(int s, float t) const {
    const Vec3& a = points_[3 * s];
    const Vec3& b = points_[3 * s + 1];
    const Vec3& c = points_[3 * s + 2];
    const Vec3& d = points_[3 * s + 3];
    const float u = 1.0f - t;
    return u * u * u * a + 3.0f * u * u * t * b + 3.0f * u * t * t * c + t * t * t * d;
}

// Change of position per unit of t, not per unit of distance, so callers normalize it. It is zero
// at an end whose control point lies on its anchor.
Vec3 BezierPath::Derivative(int s, float t) const {
    const Vec3& a = points_[3 * s];
    const Vec3& b = points_[3 * s + 1];
    const Vec3& c = points_[3 * s + 2];
    const Vec3& d = points_[3 * s + 3];
    const float u = 1.0f - t;
    return 3.0f * u * u * (b - a) + 6.0f * u * t * (c - b) + 3.0f * t * t * (d - c);
}

float BezierPath::Wrap(float distance, EndOfPathInstruction rule) const {
    // A zero length would make fmod return NaN, and a NaN or infinite distance has no place on the
    // path, so both read as the start.
    if (length_ <= 0.0f || !std::isfinite(distance)) return 0.0f;
    switch (rule) {
        case EndOfPathInstruction::Loop: {
            // fmod keeps the sign of its input. For length 10, -3 stays -3 and becomes 7, 23 gives
            // 3, and exactly 10 gives 0, the start.
            const float d = std::fmod(distance, length_);
            return d < 0 ? d + length_ : d;
        }
        case EndOfPathInstruction::Reverse: {
            // One period is there and back. For length 10, 13 folds to 20 - 13 = 7, and -3 becomes
            // 17 and then 3.
            float d = std::fmod(distance, 2.0f * length_);
            if (d < 0) d += 2.0f * length_;
            return d > length_ ? 2.0f * length_ - d : d;
        }
        case EndOfPathInstruction::Stop:
        default: return std::clamp(distance, 0.0f, length_);
    }
}

std::size_t BezierPath::SampleBefore(float distance) const {
    // Finds the first entry beyond the distance and steps back one, so among entries of equal
    // distance the last is taken.
    auto it = std::upper_bound(samples_.begin(), samples_.end(), distance,
                               [](float d, const Sample& s) { return d < s.distance; });
    if (it == samples_.begin()) return 0;
    const std::size_t i = static_cast<std::size_t>(it - samples_.begin()) - 1;
    // At the full length the search ends past the table; the cap at the second-to-last entry lets
    // callers read i + 1.
    return std::min(i, samples_.size() >= 2 ? samples_.size() - 2 : 0);
}

Vec3 BezierPath::GetPointAtDistance(float distance, EndOfPathInstruction rule) const {
    if (samples_.size() < 2) return samples_.front().point;
    const float d = Wrap(distance, rule);
    const std::size_t i = SampleBefore(d);
    const Sample& a = samples_[i];
    const Sample& b = samples_[i + 1];
    const float span = b.distance - a.distance;
    // Coinciding samples have no span; 0 picks the first of them instead of dividing by zero.
    const float f = span > 0 ? (d - a.distance) / span : 0.0f;
    return glm::mix(a.point, b.point, f);
}

Vec3 BezierPath::GetDirectionAtDistance(float distance, EndOfPathInstruction rule) const {
    if (samples_.size() < 2) return Vec3(0, 0, 1);
    const float d = Wrap(distance, rule);
    const std::size_t i = SampleBefore(d);
    const Sample& a = samples_[i];
    const Sample& b = samples_[i + 1];
    const float span = b.distance - a.distance;
    const float f = span > 0 ? (d - a.distance) / span : 0.0f;
    // Samples of the next segment start at t 0 of that segment.
    const float ta = a.segment == b.segment ? a.t : 0.0f;
    // Across a join, a is t 1 of the old segment and b is t 1/64 of the new one; halfway between
    // them is t 1/128 of the new one.
    const Vec3 tangent = Derivative(b.segment, glm::mix(ta, b.t, f));
    // Where the tangent vanishes, the chord between the two samples gives the direction, and +z is
    // the last resort.
    if (glm::length(tangent) > 1e-6f) return glm::normalize(tangent);
    const Vec3 chord = b.point - a.point;
    return glm::length(chord) > 1e-6f ? glm::normalize(chord) : Vec3(0, 0, 1);
}

Quat BezierPath::GetRotationAtDistance(float distance, EndOfPathInstruction rule) const {
    const Vec3 forward = GetDirectionAtDistance(distance, rule);
    Vec3 up = glm::length(up_) > 1e-6f ? glm::normalize(up_) : Vec3(0, 1, 0);
    // An up nearly parallel to forward would leave a cross product too short to normalize, so
    // another axis replaces it: +z for a path going straight up, +x for one running along z.
    if (std::fabs(glm::dot(up, forward)) > 0.9999f) up = std::fabs(forward.z) < 0.9f ? Vec3(0, 0, 1) : Vec3(1, 0, 0);
    // Columns are the rotated local axes; right = up x forward keeps the
    // basis of the engine's handedness (forward +z, up +y gives identity).
    const Vec3 right = glm::normalize(glm::cross(up, forward));
    const Vec3 trueUp = glm::cross(forward, right);
    return glm::normalize(glm::quat_cast(glm::mat3(right, trueUp, forward)));
}

float BezierPath::GetClosestDistanceAlongPath(const Vec3& point) const {
    if (samples_.size() < 2) return 0.0f;
    float best = std::numeric_limits<float>::max();
    float bestDistance = 0.0f;
    for (std::size_t i = 0; i + 1 < samples_.size(); ++i) {
        const Sample& a = samples_[i];
        const Sample& b = samples_[i + 1];
        const Vec3 ab = b.point - a.point;
        const float len2 = glm::dot(ab, ab);
        // Projects the point onto the chord and clamps to its ends; a chord of zero length counts
        // as its start point.
        const float f = len2 > 0 ? std::clamp(glm::dot(point - a.point, ab) / len2, 0.0f, 1.0f) : 0.0f;
        const float gap = glm::distance(point, a.point + ab * f);
        // The strict comparison keeps the earliest distance when several places are equally near.
        if (gap < best) {
            best = gap;
            bestDistance = a.distance + (b.distance - a.distance) * f;
        }
    }
    return bestDistance;
}

}  // namespace twinpath
