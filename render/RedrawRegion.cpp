#include "render/RedrawRegion.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace twinpath {

namespace {

bool SameTriangle(const std::vector<DrawnCorner>& a, std::size_t i, const std::vector<DrawnCorner>& b, std::size_t j) {
    return a[i] == b[j] && a[i + 1] == b[j + 1] && a[i + 2] == b[j + 2];
}

}  // namespace

ScreenRegion ChangedRegion(const std::vector<DrawnCorner>& before, const std::vector<DrawnCorner>& now, int width,
                           int height) {
    const std::size_t beforeCount = before.size() / 3, nowCount = now.size() / 3;
    std::size_t head = 0;
    while (head < beforeCount && head < nowCount && SameTriangle(before, head * 3, now, head * 3)) ++head;
    std::size_t tail = 0;
    while (tail < beforeCount - head && tail < nowCount - head &&
           SameTriangle(before, (beforeCount - 1 - tail) * 3, now, (nowCount - 1 - tail) * 3))
        ++tail;

    float minX = std::numeric_limits<float>::max(), minY = minX;
    float maxX = std::numeric_limits<float>::lowest(), maxY = maxX;
    bool any = false;
    auto cover = [&](const std::vector<DrawnCorner>& list, std::size_t count) {
        for (std::size_t k = head * 3; k < (count - tail) * 3; ++k) {
            const DrawnCorner& c = list[k];
            // A corner that is not a number could hide anywhere: the whole screen.
            if (!std::isfinite(c.x) || !std::isfinite(c.y)) {
                minX = minY = std::numeric_limits<float>::lowest();
                maxX = maxY = std::numeric_limits<float>::max();
            } else {
                minX = std::min(minX, c.x), maxX = std::max(maxX, c.x);
                minY = std::min(minY, c.y), maxY = std::max(maxY, c.y);
            }
            any = true;
        }
    };
    cover(before, beforeCount);
    cover(now, nowCount);
    if (!any) return {};
    // A pixel is drawn when its centre is inside; one pixel more on each
    // side leaves room for the rasterizer's rounding.
    const auto clampTo = [](float v, int limit) {
        return static_cast<int>(std::clamp(v, 0.0f, static_cast<float>(limit)));
    };
    const int x0 = clampTo(std::floor(minX) - 1, width), x1 = clampTo(std::ceil(maxX) + 1, width);
    const int y0 = clampTo(std::floor(minY) - 1, height), y1 = clampTo(std::ceil(maxY) + 1, height);
    if (x1 <= x0 || y1 <= y0) return {};
    return {x0, y0, x1 - x0, y1 - y0};
}

}  // namespace twinpath
