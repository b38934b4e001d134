#pragma once

namespace twinpath {

// Sizes of the board's cube model in model units: the renderer builds its
// cube, marker and frame meshes from them, and the cube prefab's box collider
// matches them. The board scales the objects, never these.
struct CubeModel {
    static constexpr float Width = 0.27f;
    static constexpr float Height = 0.37f;
    static constexpr float Depth = 0.4f;
};

}  // namespace twinpath
