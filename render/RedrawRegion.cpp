#include "render/RedrawRegion.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace twinpath {

namespace {

bool SameTriangle(const std::vector<DrawnCorner>& a, std::size_t i, const std::vector<DrawnCorner>& b, std::size_t j) {
    return a[i] == b[j] && a[i + 1] == b[j + 1] && a[i + 2] == b[j + 2];
}

long Overlap(const ScreenRegion& a, const ScreenRegion& b) {
    const int w = std::min(a.x + a.width, b.x + b.width) - std::max(a.x, b.x);
    const int h = std::min(a.y + a.height, b.y + b.height) - std::max(a.y, b.y);
    return w > 0 && h > 0 ? static_cast<long>(w) * h : 0;
}

ScreenRegion Union(const ScreenRegion& a, const ScreenRegion& b) {
    const int x0 = std::min(a.x, b.x), y0 = std::min(a.y, b.y);
    const int x1 = std::max(a.x + a.width, b.x + b.width), y1 = std::max(a.y + a.height, b.y + b.height);
    return {x0, y0, x1 - x0, y1 - y0};
}

// The pixels one box round both covers beyond the two themselves.
long Waste(const ScreenRegion& a, const ScreenRegion& b) {
    return Union(a, b).area() - (a.area() + b.area() - Overlap(a, b));
}

// Each rectangle costs a pass over every triangle of the frame besides its
// pixels: two that a box round both covers with little more (one inside
// the other, two halves of a moving cube) are drawn as one.
constexpr long kFreeWaste = 32 * 32;

// Every rectangle reaches this far past what a triangle's corners cover:
// a pixel is drawn when its centre is inside, and the rasterizer's fixed
// point, the filtered edges of a picture and the GL's own float steps may
// reach a pixel beyond.
constexpr int kMargin = 2;

}  // namespace

void RedrawRegions::Add(const ScreenRegion& region) {
    if (region.empty()) return;
    regions_[static_cast<std::size_t>(count_++)] = region;
    for (;;) {
        int bestA = -1, bestB = -1;
        long best = 0;
        for (int a = 0; a < count_; ++a)
            for (int b = a + 1; b < count_; ++b) {
                const long waste = Waste(regions_[static_cast<std::size_t>(a)], regions_[static_cast<std::size_t>(b)]);
                if (bestA < 0 || waste < best) bestA = a, bestB = b, best = waste;
            }
        if (bestA < 0 || (count_ <= kMost && best > kFreeWaste)) return;
        ScreenRegion& into = regions_[static_cast<std::size_t>(bestA)];
        into = Union(into, regions_[static_cast<std::size_t>(bestB)]);
        regions_[static_cast<std::size_t>(bestB)] = regions_[static_cast<std::size_t>(--count_)];
    }
}

long RedrawRegions::area() const {
    long sum = 0;
    for (const ScreenRegion& r : *this) sum += r.area();
    return sum;
}

ScreenRegion RedrawRegions::Bounds() const {
    if (empty()) return {};
    ScreenRegion box = regions_[0];
    for (const ScreenRegion& r : *this) box = Union(box, r);
    return box;
}

void ProjectedBox::Add(const Vec3& point) {
    const Vec4 clip = transform_ * Vec4(point, 1);
    // At or behind the camera a point has no place on the screen; near it,
    // its place runs off towards infinity.
    if (!(clip.w > 1e-4f) || !std::isfinite(clip.x) || !std::isfinite(clip.y)) {
        fits_ = false;
        return;
    }
    const float x = (clip.x / clip.w * 0.5f + 0.5f) * static_cast<float>(width_);
    const float y = (clip.y / clip.w * 0.5f + 0.5f) * static_cast<float>(height_);
    if (!std::isfinite(x) || !std::isfinite(y)) {
        fits_ = false;
        return;
    }
    if (!any_) {
        minX_ = maxX_ = x, minY_ = maxY_ = y;
        any_ = true;
    } else {
        minX_ = std::min(minX_, x), maxX_ = std::max(maxX_, x);
        minY_ = std::min(minY_, y), maxY_ = std::max(maxY_, y);
    }
}

void ProjectedBox::AddBox(const Vec3& lo, const Vec3& hi) {
    for (int k = 0; k < 8; ++k) Add(Vec3(k & 1 ? hi.x : lo.x, k & 2 ? hi.y : lo.y, k & 4 ? hi.z : lo.z));
}

ScreenRegion ProjectedBox::Region() const {
    if (!any_) return {};
    // Clamped before the cast: a box far off the screen stays in range.
    const auto clampTo = [](float v, int limit) {
        return static_cast<int>(std::clamp(v, 0.0f, static_cast<float>(limit)));
    };
    const int x0 = clampTo(std::floor(minX_) - kMargin, width_), x1 = clampTo(std::ceil(maxX_) + kMargin, width_);
    const int y0 = clampTo(std::floor(minY_) - kMargin, height_), y1 = clampTo(std::ceil(maxY_) + kMargin, height_);
    if (x1 <= x0 || y1 <= y0) return {};
    return {x0, y0, x1 - x0, y1 - y0};
}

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
