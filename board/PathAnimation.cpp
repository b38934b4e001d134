// The cubes' flights: in along the start path when the board is first shown,
// and away along the removal path when a pair goes.

#include <sstream>
#include <string>

#include "board/BoardObjects.h"
#include "board/MakeCube.h"
#include "board/PathFollower.h"
#include "curves/PathCreator.h"
#include "engine/Engine.h"
#include "state/CrossSceneState.h"
#include "state/GameNames.h"

namespace twinpath {

namespace {
constexpr int kStartPath = 0;
constexpr int kRemovalPath = 9;
constexpr float kIntroTime = 3.75f;
// Every tile has left the start path's beginning within this time.
constexpr float kDepartureSpread = 2.0f;
}  // namespace

void MakeCube::InitPathVal() {
    PathDivStepTime = CardDefAmount > 0 ? kDepartureSpread / static_cast<float>(CardDefAmount) : 0.0f;
    RunPathTime = kIntroTime;
    std::ostringstream line;
    line << "InitPathVal  " << static_cast<float>(RunPathTime);
    BoardLog->Write(line.str());
}

void MakeCube::SetStartPathToObj() {
    int k = 0;
    for (int y = 0; y < ExtDefMaxY && y < GridSize; ++y)
        for (int x = 0; x < BoardStatics::DefMaxX && x < GridSize; ++x) {
            cCells& cell = Cells[x][y];
            if (cell.Idx < 1 || !cell.Cobj) continue;
            cell.Cobj->SetPosition(cell.NewPos);
            // Walls get no flight but still take their slot, so the tiles
            // after a wall leave one spacing later.
            if (IsTileCubeName(cell.Cobj->name())) InitPathObject(cell.Cobj, k, kStartPath);
            ++k;
        }
}

void MakeCube::InitPathObject(GameObject* gobj, int rei, int type) {
    if (!gobj) return;
    if (rei < 0 || rei >= static_cast<int>(PathScripts.size())) {
        BoardLog->Write("Path slot " + std::to_string(rei) + " is outside the " + std::to_string(PathScripts.size()) +
                        " followers; the cube takes no path");
        return;
    }
    if (auto* renderer = gobj->GetComponent<MeshRenderer>()) renderer->enabled = true;
    // One flight at a time: a cube removed while it still flies in leaves
    // from where it is, and its opening flight no longer pulls it home.
    for (PathFollower* earlier : gobj->GetComponents<PathFollower>()) earlier->Stop();
    auto* follower = gobj->AddComponent<PathFollower>();
    PathScripts[rei] = follower;
    if (type != kStartPath && type != kRemovalPath) return;

    const char* curvePath = type == kRemovalPath ? ResourcePath::PathEliminating : ResourcePath::PathStart;
    GameObject* curveObject = engine().Instantiate(curvePath, Vec3(0), Quat(1, 0, 0, 0));
    PathCreator* curve = curveObject ? curveObject->GetComponent<PathCreator>() : nullptr;
    if (!curve) return;  // no curve: the follower stays idle
    curveObject->SetName("Path0" + std::to_string(rei));
    curveObject->SetParent(PathMastObj);
    follower->pathCurve = curve;
    const Vec3 at = gobj->localPosition;
    follower->OrgPos = at;
    follower->FixedRotate = Vec3(0, 180, 0);
    if (type == kRemovalPath) {
        curveObject->localPosition = at;
        follower->Speed = 5.15f;
        follower->DelayTime = 0.1f * static_cast<float>(rei) + 0.1f;
        follower->RotFreeFlag = false;
        follower->Reverse = true;
    } else {
        // Every row gets the curve at its own height.
        curveObject->localPosition = Vec3(0, at.y, 0);
        follower->Speed = 5.0f;
        follower->DelayTime = PathDivStepTime * static_cast<float>(rei) + 0.1f;
        follower->Reverse = false;
        follower->RotFreeFlag = true;
        // Off the board at once: the follower's start step only comes next
        // frame, and the cube would show on its cell for that one frame.
        gobj->SetPosition(curve->GetPointAtDistance(0.0f));
    }
    follower->StartFlag = PathFollower::Waiting;
    follower->PathObj = curveObject;
}

void MakeCube::UpdatePath(float dtime) {
    if (RunPathTime.Tick(dtime) && !PlayStatus::ReadyRunFlag) PlayStatus::ReadyRunFlag = true;
}

}  // namespace twinpath
