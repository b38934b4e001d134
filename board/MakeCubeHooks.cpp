// The hooks of the bonus popups and the path flights. The flights do not
// exist yet: every cube goes straight to its cell and the board reports
// ready once the intro time has run. This file holds nothing else, so the
// real bodies can replace it whole.

#include <sstream>

#include "board/MakeCube.h"
#include "engine/GameObject.h"
#include "state/CrossSceneState.h"

namespace twinpath {

void MakeCube::InitPathVal() {
    PathDivStepTime = CardDefAmount > 0 ? 2.0f / static_cast<float>(CardDefAmount) : 0.0f;
    RunPathTime = 3.75f;
    std::ostringstream line;
    line << "InitPathVal  " << RunPathTime;
    BoardLog->Write(line.str());
}

void MakeCube::SetStartPathToObj() {
    // Until the opening flight exists every cube goes straight to its cell.
    for (int y = 0; y < ExtDefMaxY; ++y)
        for (int x = 0; x < BoardStatics::DefMaxX; ++x) {
            cCells& cell = Cells[x][y];
            if (cell.Idx >= 1 && cell.Cobj) cell.Cobj->SetPosition(cell.NewPos);
        }
}

void MakeCube::InitPathObject(GameObject*, int, int) {}

void MakeCube::UpdatePath(float dtime) {
    if (RunPathTime > 0) {
        RunPathTime -= dtime;
        if (RunPathTime <= 0 && !PlayStatus::ReadyRunFlag) PlayStatus::ReadyRunFlag = true;
    }
}

void MakeCube::CreateExtInc(int, int, int) {}
void MakeCube::UpdateExtInc(float) {}


}  // namespace twinpath
