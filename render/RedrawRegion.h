#pragma once

// The part of the screen a new frame changes when only its 2D layer moved:
// the clock of a still board changes a few glyphs once a second, and
// redrawing those pixels costs a sliver of a whole frame.

#include <vector>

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

// The pixels of a `width` x `height` screen that differ between the
// triangles drawn `before` and those drawn `now` (three corners each, in
// drawing order), over a layer both share. Triangles the two lists share
// at their start and at their end are drawn alike; everything between,
// old and new, is inside the region. Empty when the lists are equal.
ScreenRegion ChangedRegion(const std::vector<DrawnCorner>& before, const std::vector<DrawnCorner>& now, int width,
                           int height);

}  // namespace twinpath
