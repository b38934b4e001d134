#pragma once

namespace twinpath {

class Resources;

// Registers every path the game loads: the board's prefabs (cube, frames,
// markers) and the tile face materials of the five styles.
void RegisterBoardResources(Resources& resources);

// Sizes of the board models in model units; the board scales them.
struct CubeModel {
    static constexpr float Width = 0.27f;
    static constexpr float Height = 0.37f;
    static constexpr float Depth = 0.4f;
};

}  // namespace twinpath
