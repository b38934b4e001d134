/*
 * Empties a frame's draw list and answers questions about it by walking its items, each of which
 * names a run of instances or vertices.
 */
#include "render/DrawList.h"

#include <algorithm>

namespace twinpath {

void DrawList::Clear() {
    items.clear();
    instances.clear();
    vertices.clear();
    hasWorld = false;
}

bool DrawList::HasMeshes() const {
    return std::any_of(items.begin(), items.end(), [](const DrawItem& d) { return d.mesh != Mesh::Triangles; });
}

std::vector<DrawnCorner> DrawList::UiCorners() const {
    std::vector<DrawnCorner> corners;
    for (const DrawItem& d : items) {
        // A model's first and count index instances, so reading them here would pick unrelated
        // vertices.
        if (d.world || d.mesh != Mesh::Triangles) continue;
        for (std::size_t k = d.first; k < d.first + d.count; ++k) {
            const QuadVertex& q = vertices[k];
            corners.push_back({d.picture, q.x, q.y, q.z, q.u, q.v, q.r, q.g, q.b, q.a});
        }
    }
    return corners;
}

}  // namespace twinpath
