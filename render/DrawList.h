#pragma once

// One frame as plain data: what to draw, with which picture, where and in
// which order. DrawListBuilder fills it from the scene, a platform's submit
// draws it. Two equal lists put the same picture on screen.

#include <cstddef>
#include <vector>

#include "engine/Math.h"
#include "render/RedrawRegion.h"

namespace twinpath {

// A picture as its source hands it out (render/PictureSource.h); 0 is none.
using PictureId = unsigned;

// The models a draw instances, or `Triangles`: the list's own vertices.
enum class Mesh : unsigned char { Triangles, Cube, Marker, Frame, Quad };

// One model in the world: its matrix (column-major), its tint and, on a
// cube, its face's layer in the face array (-1: no face).
struct MeshInstance {
    float model[16];
    float color[4];
    float layer;
    bool operator==(const MeshInstance&) const = default;
};

// A corner of a textured, coloured triangle.
struct QuadVertex {
    float x, y, z, u, v, r, g, b, a;
    bool operator==(const QuadVertex&) const = default;
};

// One draw: instances of a model, or a run of triangles.
struct DrawItem {
    Mesh mesh = Mesh::Triangles;
    PictureId picture = 0;
    PictureId faces = 0;  // a cube's face array
    std::size_t first = 0, count = 0;  // into `instances` for a model, else into `vertices`
    bool world = true;  // world view-projection and depth test, else UI
    bool depthWrite = false;
    bool operator==(const DrawItem&) const = default;
};

struct DrawList {
    int width = 0, height = 0;
    Color clear{0, 0, 0, 1};
    bool hasWorld = false;
    Mat4 worldViewProj{1}, uiProjection{1};
    // The 3D layer first (opaque cubes, then the rest far to near), then
    // the UI canvases by their sorting order.
    std::vector<DrawItem> items;
    std::vector<MeshInstance> instances;
    std::vector<QuadVertex> vertices;

    // Empties the draws and keeps their room for the next frame.
    void Clear();
    bool HasMeshes() const;
    // The UI triangles as drawn, in drawing order.
    std::vector<DrawnCorner> UiCorners() const;
    bool operator==(const DrawList&) const = default;
};

}  // namespace twinpath
