#pragma once

#include "engine/CubeModel.h"  // the sizes the catalogue's box colliders take

namespace twinpath {

class Resources;

// Registers every path the game loads: the board's prefabs (cube, frames,
// markers), the tile face materials of the five styles and the materials of
// the match-path line and its sparks.
void RegisterBoardResources(Resources& resources);

}  // namespace twinpath
