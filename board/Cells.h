#pragma once

// The records the board keeps per cell and per bonus pickup slot.

#include <array>

#include "engine/Countdown.h"
#include "engine/Math.h"
#include "state/CrossSceneState.h"

namespace twinpath {

class GameObject;

// One slot of the 50 x 50 cell grid.
//   Idx 0: never occupied; 1..999: tile cube (creation number + 1);
//   1000 and above: wall cube; -1: tile removed. Free for paths when <= 0.
struct cCells {
    GameObject* Cobj = nullptr;  // the cube in this cell
    GameObject* Fobj = nullptr;  // the frame behind a tile cell
    Vec3 OrgPos{0};              // where the cube was when the latest deal started
    Vec3 NewPos{0};              // this cell's position
    float Dist = 0.0f;           // OrgPos to NewPos, sets the settle speed
    int Type = 0;                // face; -1 for a wall
    int Idx = 0;
    Countdown RotTime = 0.0f;  // seconds left of a flip
};

// One bonus pickup slot.
struct eXtraObj {
    bool Exist = false;
    GameObject* Cobj = nullptr;
    Vec3 OrgPos{0};
    Vec3 NewPos{0};
    Countdown LifeTime = 0.0f;
    int Stat = 0;
};

// One size for the cell grid and the layout grid the board statics keep.
constexpr int GridSize = BoardStatics::GridSize;
using CellGrid = std::array<std::array<cCells, GridSize>, GridSize>;  // [x][y]

inline bool IsTileIdx(int idx) { return idx >= 1 && idx <= 999; }
inline bool IsFreeIdx(int idx) { return idx <= 0; }

}  // namespace twinpath
