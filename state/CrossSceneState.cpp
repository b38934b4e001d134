/*
 * Resets the run-long static state by calling each group's generated Reset().
 */
#include "state/CrossSceneState.h"

namespace twinpath {

void ResetCrossSceneState() {
    // A new group needs its own call here; new fields don't.
    SelectionState::Reset();
    LevelPickerStatics::Reset();
    PlayStatus::Reset();
    BoardStatics::Reset();
    AdStatus::Reset();
    RecordsPanelRequest::Reset();
}

}  // namespace twinpath
