// The bonus of quick-match chains: points at once and a rising popup in one
// of the board's popup slots.

#include <algorithm>
#include <string>

#include "board/BonusTable.h"
#include "board/MakeCube.h"
#include "effects/MoveUpScript.h"
#include "engine/Engine.h"
#include "state/CrossSceneState.h"

namespace twinpath {

void MakeCube::CreateExtInc(int inx, int iny, int rei) {
    if (SelChallenge < 1) return;
    // The points count even when every slot is busy.
    PlayStatus::CurrentScore += ChainBonusPoints(SelChallenge, rei);
    // The returned slot is not needed here: -1 only means that no popup was shown.
    ShowChainPopup(inx, iny, rei);
}

// Returns the slot used, or -1 when the mode is off or no slot is free.
int MakeCube::ShowChainPopup(int inx, int iny, int rei) {
    if (SelChallenge < 1) return -1;
    // Clamps the index to the table: -1 becomes 0, 4 stays 4, 12 becomes 9.
    const int k = rei < 0 ? 0 : rei < BonusTableSize - 1 ? rei : BonusTableSize - 1;
    const BonusStep& bonus = BonusTable[k];
    const int slots = std::min<int>(ExtraObjMax, static_cast<int>(ExtraObj.size()));
    int slot = -1;
    for (int i = 0; i < slots && slot < 0; ++i)
        if (!ExtraObj[i].Exist) slot = i;
    if (slot < 0) return -1;
    // The popup sits one row up and one column to the side, switching sides at column 6: cell (5,
    // 3) gives (6, 4), cell (6, 3) gives (5, 4).
    const int c = inx < 6 ? inx + 1 : inx - 1;
    const int r = iny + 1;
    const Vec3 at(CaleLocPointX(c), CaleLocPointY(r), -0.05f);
    GameObject* popup = engine().Instantiate(std::string(BonusFolder) + bonus.popup, at, Quat(1, 0, 0, 0));
    eXtraObj& extra = ExtraObj[slot];
    extra.Cobj = popup;
    // The slot is taken even if the popup could not be created; its lifetime still runs out and
    // frees it.
    extra.Exist = true;
    if (popup) popup->AddComponent<MoveUpScript>();
    extra.LifeTime = BonusPopupLifeTime;
    return slot;
}

void MakeCube::UpdateExtInc(float dtime) {
    if (SelChallenge < 1) return;
    for (eXtraObj& extra : ExtraObj) {
        if (!extra.Exist) continue;
        if (extra.LifeTime.Tick(dtime)) {
            extra.Exist = false;
            // The popup may already have been destroyed elsewhere before its slot expires.
            if (extra.Cobj && !extra.Cobj->destroyed()) engine().Destroy(extra.Cobj);
            extra.Cobj = nullptr;
        }
    }
}

}  // namespace twinpath
