#pragma once

// The part of the screen a new frame changes: the clock of a still board
// changes a few glyphs once a second, a move on the board a cube or two,
// and redrawing those pixels costs a sliver of a whole frame.

#include <array>
#include <vector>

#include "engine/Math.h"

namespace twinpath {

// One corner of a UI triangle as drawn: its texture, its position in
// pixels (origin bottom-left) and whatever else decides its pixels.
struct DrawnCorner {
    unsigned texture = 0;
    float x = 0, y = 0, z = 0, u = 0, v = 0, r = 0, g = 0, b = 0, a = 0;
    bool operator==(const DrawnCorner&) const = default;
};

struct ScreenRegion {
    int x = 0, y = 0, width = 0, height = 0;
    bool empty() const { return width <= 0 || height <= 0; }
    long area() const { return empty() ? 0 : static_cast<long>(width) * height; }
    bool operator==(const ScreenRegion&) const = default;
};

// A few rectangles of the screen to draw again. Two cubes far apart stay
// two small rectangles rather than one box across half the board: past
// kMost, the pair whose union wastes least is merged.
class RedrawRegions {
public:
    static constexpr int kMost = 4;

    void Clear() { count_ = 0; }
    // Adds `region` (an empty one adds nothing).
    void Add(const ScreenRegion& region);
    bool empty() const { return count_ == 0; }
    int size() const { return count_; }
    const ScreenRegion& operator[](int i) const { return regions_[static_cast<std::size_t>(i)]; }
    const ScreenRegion* begin() const { return regions_.data(); }
    const ScreenRegion* end() const { return regions_.data() + count_; }
    // The pixels drawn, a pixel under two rectangles counted twice.
    long area() const;
    // The box round all of them.
    ScreenRegion Bounds() const;

private:
    std::array<ScreenRegion, kMost + 1> regions_{};
    int count_ = 0;
};

// Where a set of points lands on a `width` x `height` screen through
// `transform` (to clip space), in whole pixels, rounded outwards with a
// margin for the rasterizer's rounding and filtered edges, and clipped to
// the screen. A point at or behind the camera has no place on the screen
// that a box could hold: `Fits` turns false and stays so.
class ProjectedBox {
public:
    ProjectedBox(const Mat4& transform, int width, int height)
        : transform_(transform), width_(width), height_(height) {}
    void Add(const Vec3& point);
    // The eight corners of the box `lo`..`hi` in the transform's input space.
    void AddBox(const Vec3& lo, const Vec3& hi);
    bool Fits() const { return fits_; }
    // Empty when nothing was added or it all lies off the screen.
    ScreenRegion Region() const;

private:
    Mat4 transform_;
    int width_, height_;
    float minX_ = 0, minY_ = 0, maxX_ = 0, maxY_ = 0;
    bool any_ = false, fits_ = true;
};

// The pixels of a `width` x `height` screen that differ between the
// triangles drawn `before` and those drawn `now` (three corners each, in
// drawing order), over a layer both share. Triangles the two lists share
// at their start and at their end are drawn alike; everything between,
// old and new, is inside the region. Empty when the lists are equal.
ScreenRegion ChangedRegion(const std::vector<DrawnCorner>& before, const std::vector<DrawnCorner>& now, int width,
                           int height);

}  // namespace twinpath
