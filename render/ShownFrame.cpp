#include "render/ShownFrame.h"

#include <algorithm>

namespace twinpath {

void ShownFrame::Show(DrawList& list) {
    corners_ = list.UiCorners();
    std::swap(list, shown_);
    known_ = true;
}

bool ShownFrame::ChangedRegion(const DrawList& now, ScreenRegion& region) const {
    if (!known_) return false;
    const DrawList& before = shown_;
    // A screen of flat pictures only is cheap to draw whole: the copy of the
    // frame (a whole screen of pixels) pays only under a board of cubes.
    if (!now.HasMeshes()) return false;
    if (now.width != before.width || now.height != before.height || !(now.clear == before.clear) ||
        now.hasWorld != before.hasWorld || now.worldViewProj != before.worldViewProj ||
        now.uiProjection != before.uiProjection || now.instances != before.instances)
        return false;
    // The 3D layer comes first in a list; it has to be the same draw for draw.
    auto worldEnd = [](const DrawList& list) {
        std::size_t n = 0;
        while (n < list.items.size() && (list.items[n].world || list.items[n].mesh != Mesh::Triangles)) ++n;
        return n;
    };
    const std::size_t worldItems = worldEnd(now);
    if (worldItems != worldEnd(before)) return false;
    std::size_t worldVertices = 0;
    for (std::size_t i = 0; i < worldItems; ++i) {
        if (!(now.items[i] == before.items[i])) return false;
        if (now.items[i].mesh == Mesh::Triangles) worldVertices = now.items[i].first + now.items[i].count;
    }
    if (!std::equal(now.vertices.begin(), now.vertices.begin() + static_cast<std::ptrdiff_t>(worldVertices),
                    before.vertices.begin(), before.vertices.begin() + static_cast<std::ptrdiff_t>(worldVertices)))
        return false;
    region = twinpath::ChangedRegion(corners_, now.UiCorners(), now.width, now.height);
    // Past half the screen the copy to the window costs more than it saves.
    return region.area() * 2 <= static_cast<long>(now.width) * now.height;
}

}  // namespace twinpath
