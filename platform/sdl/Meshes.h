#pragma once

// Geometry of the models the renderer knows by name: the rounded tile cube
// (face on local +z), the cell frame plate, the selection marker shell and
// a unit quad.

#include <cstdint>
#include <vector>

#include "engine/Math.h"

namespace twinpath {

struct MeshVertex {
    float position[3];
    float normal[3];
    float uv[2];
    float part;  // 0 on the flat face (+z), 2 on the flat back (-z), 1 elsewhere
};

// A box of `half` extents with edges rounded by `radius` (per axis); the flat
// part of the +z side carries the face picture, u growing towards local -x
// and v towards local -y (the model is turned to face a camera on -z).
std::vector<MeshVertex> RoundedBox(Vec3 half, Vec3 radius, int rimSteps, int innerSteps);
// A flat rectangle in the local xy plane, u growing with x, v against y.
std::vector<MeshVertex> FlatQuad(float width, float height);

// A triangle list as distinct vertices and the indices that draw the same
// triangles in the same order: each shared corner is shaded once.
struct IndexedMesh {
    std::vector<MeshVertex> vertices;
    std::vector<std::uint32_t> indices;
};
// Corners merge only where every attribute is the same.
IndexedMesh ShareCorners(const std::vector<MeshVertex>& triangles);

// The triangles of each part (0 face, 1 rim, 2 back) as one run of indices,
// each part's in their first order: a part can be drawn with a program of
// its own, which shades only what that part shows.
struct PartRange {
    std::uint32_t first = 0, count = 0;  // indices
};
std::vector<PartRange> GroupByPart(IndexedMesh& mesh);

}  // namespace twinpath
