#pragma once

// The board's scene objects: tile and wall cubes, cell frames, the selection
// and hint markers and the face materials. Each function makes or changes
// objects as told and decides nothing; the board's rules live in BoardGrid
// and PickRule.

#include <array>
#include <string>

#include "engine/Math.h"

namespace twinpath {

class Engine;
class GameObject;

// Cube names are "prefix:number:x:y"; only names beginning with 'M' are
// sent to the board as picks.
namespace CubePrefix {
inline constexpr char Tile[] = "MJ:";     // built or dealt
inline constexpr char Settled[] = "MI:";  // arrived after a reshuffle
inline constexpr char Wall[] = "WJ:";
}  // namespace CubePrefix

std::string CubeName(const char* prefix, int number, int x, int y);
// A tile cube's name (either tile prefix): the names a pick may carry.
inline bool IsTileCubeName(const std::string& name) { return !name.empty() && name[0] == 'M'; }

// Markers and frames stand this far in front of the cube plane.
inline constexpr float MarkerDepth = -0.001f;

// A tile cube (face turned away until the first deal) or a wall cube.
GameObject* CreateBoardCube(Engine& engine, bool tile, int number, int x, int y, const Vec3& pos,
                            GameObject* parent, const Vec3& scale);
// The frame behind a tile cell; difficulty mode has its own frame.
GameObject* CreateCellFrame(Engine& engine, bool difficultyMode, const Vec3& pos, GameObject* parent,
                            const Vec3& cubeScale);
// Puts the material at `path` on the cube's face; nothing when it is missing.
void SetFaceMaterial(Engine& engine, GameObject* cube, const std::string& path);

// A selection or hint marker facing the camera at `pos`.
GameObject* CreateMarker(Engine& engine, const char* path, const Vec3& pos, const Vec3& scale);
void ShowMarker(GameObject* marker, const Vec3& pos);
void HideMarker(GameObject* marker);
void DestroyMarker(Engine& engine, GameObject*& marker);

// The path line through four points, shown for `seconds`.
void SendPathLine(GameObject* receiver, const std::array<Vec3, 4>& points, float seconds);

}  // namespace twinpath
