/*
 * Creates the board's cubes, frames and markers through the engine and changes their look, place
 * or visibility. The create functions return null when instantiation fails, and the functions that
 * take an existing object accept null and do nothing, so a result can be passed on unchecked. A
 * marker is created once, then shown and hidden repeatedly until DestroyMarker ends it.
 */
#include "board/BoardObjects.h"

#include "engine/Engine.h"
#include "state/GameNames.h"

namespace twinpath {

namespace {
// The cube model carries its face on local +z.
const Vec3 kFaceAway(180, 180, 0);
const Vec3 kFacing(0, 180, 0);
const Vec3 kWallTurn(180, 180, 180);
}  // namespace

// The prefix brings its own colon: "MJ:", 4, 2, 3 gives "MJ:4:2:3".
std::string CubeName(const char* prefix, int number, int x, int y) {
    return std::string(prefix) + std::to_string(number) + ":" + std::to_string(x) + ":" + std::to_string(y);
}

GameObject* CreateBoardCube(Engine& engine, bool tile, int number, int x, int y, const Vec3& pos,
                            GameObject* parent, const Vec3& scale) {
    GameObject* cube = engine.Instantiate(ResourcePath::MjboxBase, pos, EulerToQuat(tile ? kFaceAway : kWallTurn));
    if (!cube) return nullptr;
    cube->SetName(CubeName(tile ? CubePrefix::Tile : CubePrefix::Wall, number, x, y));
    cube->SetParent(parent, true);
    // Written after parenting, so the requested local scale is the one that stands.
    cube->localScale = scale;
    return cube;
}

GameObject* CreateCellFrame(Engine& engine, bool difficultyMode, const Vec3& pos, GameObject* parent,
                            const Vec3& cubeScale) {
    const char* path = difficultyMode ? ResourcePath::MjboxFrame1 : ResourcePath::MjboxFrame;
    GameObject* frame = engine.Instantiate(path, Vec3(pos.x, pos.y, MarkerDepth), EulerToQuat(kFaceAway));
    if (!frame) return nullptr;
    frame->SetParent(parent, true);
    // The frame is a tenth as thick as the cube: scale (2, 2, 2) becomes (2, 2, 0.2).
    frame->localScale = Vec3(cubeScale.x, cubeScale.y, cubeScale.z * 0.1f);
    return frame;
}

void SetFaceMaterial(Engine& engine, GameObject* cube, const std::string& path) {
    if (!cube || path.empty()) return;
    auto material = engine.resources.Load<Material>(path);
    if (!material) return;
    if (auto* renderer = cube->GetComponent<MeshRenderer>()) {
        // Slot 0 must exist before it is assigned; further slots keep their materials.
        if (renderer->materials.empty()) renderer->materials.resize(1);
        renderer->materials[0] = material;
    }
}

GameObject* CreateMarker(Engine& engine, const char* path, const Vec3& pos, const Vec3& scale) {
    GameObject* marker = engine.Instantiate(path, pos, EulerToQuat(kFacing));
    if (marker) marker->localScale = scale;
    return marker;
}

void ShowMarker(GameObject* marker, const Vec3& pos) {
    if (!marker) return;
    // Moved before it is activated, so it does not become active at its previous cell. The z of
    // pos is ignored.
    marker->SetPosition(Vec3(pos.x, pos.y, MarkerDepth));
    marker->SetActive(true);
}

void HideMarker(GameObject* marker) {
    if (marker) marker->SetActive(false);
}

// Takes the pointer by reference and clears it, so a repeated call does nothing.
void DestroyMarker(Engine& engine, GameObject*& marker) {
    if (marker) engine.Destroy(marker);
    marker = nullptr;
}

void SendPathLine(GameObject* receiver, const std::array<Vec3, 4>& points, float seconds) {
    if (!receiver) return;
    receiver->SendMessage(Msg::SetLine0, points[0]);
    receiver->SendMessage(Msg::SetLine1, points[1]);
    receiver->SendMessage(Msg::SetLine2, points[2]);
    receiver->SendMessage(Msg::SetLine3, points[3]);
    // Goes last, when all four points have been delivered; a path with fewer corners must still
    // supply four.
    receiver->SendMessage(Msg::StartLine, seconds);
}

}  // namespace twinpath
