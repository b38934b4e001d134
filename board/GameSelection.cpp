/*
 * Copies the shared selection state into a value, replaces numbers that are out of range, and
 * writes the resulting level, style and challenge difficulty back, so that a second Take starts
 * from the values already repaired.
 */
#include "board/GameSelection.h"

#include <string>

#include "board/LevelValues.h"
#include "engine/Log.h"
#include "state/CrossSceneState.h"

namespace twinpath {

GameSelection GameSelection::Current() {
    using S = SelectionState;
    return {S::SelLevel, S::SelStyle, S::SelChallenge, S::SelChallDiff, S::SelModern};
}

GameSelection GameSelection::Take(Log& log) {
    GameSelection selection = Current();
    selection.Sanitize(log);
    using S = SelectionState;
    S::SelLevel = selection.SelLevel;
    S::SelStyle = selection.SelStyle;
    S::SelChallDiff = selection.SelChallDiff;
    return selection;
}

void GameSelection::Sanitize(Log& log) {
    if (SelStyle < 0 || SelStyle > 4) {
        log.Warn("Tile style " + std::to_string(SelStyle) + " is not one of 0..4; using style 0");
        SelStyle = 0;
    }
    if (SelChallenge < 1) {
        // A negative challenge also lands in this branch and loses the modern option, which
        // survives only at exactly 0.
        SelModern = SelModern && SelChallenge == 0;
        if (SelLevel < 0 || SelLevel > 3) {
            log.Warn("Difficulty " + std::to_string(SelLevel) + " is not one of 0..3; using 0");
            SelLevel = 0;
        }
        return;
    }
    SelModern = false;
    if (SelChallDiff != 0 && SelChallDiff != 1) {
        log.Warn("Challenge difficulty " + std::to_string(SelChallDiff) + " is not 0 or 1; using 0");
        SelChallDiff = 0;
    }
    // The table size depends on SelChallDiff, so that value has to be repaired before the level is
    // compared with it.
    const int size = LayoutTableSize(SelChallenge, SelChallDiff);
    if (SelLevel != -1 && (SelLevel < 0 || SelLevel >= size)) {
        log.Warn("Level " + std::to_string(SelLevel) + " is outside its table of " + std::to_string(size) +
                  "; using level 0");
        SelLevel = 0;
    }
}

}  // namespace twinpath
