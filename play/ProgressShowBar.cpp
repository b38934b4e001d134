/*
 * Shrinks its object's x scale from 1 towards 0 as RunTime climbs to DefMaxTime, then goes idle.
 */
#include "play/ProgressShowBar.h"

#include <algorithm>

#include "engine/Engine.h"

namespace twinpath {

void ProgressShowBar::Start() { StatsFlag = 0; }

void ProgressShowBar::Update() {
    if (StatsFlag == 2)
        UpdateBar(engine().time.deltaTime);
    else if (StatsFlag == 1)
        StatsFlag = 2;
}

void ProgressShowBar::UpdateBar(float dtime) {
    // Capped, so a long last frame cannot turn the scale negative.
    RunTime = std::min(RunTime + dtime, DefMaxTime);
    const float left = DefMaxTime > 0 ? (DefMaxTime - RunTime) / DefMaxTime : 0.0f;
    gameObject()->localScale.x = left;
    if (RunTime >= DefMaxTime) StatsFlag = 0;
}

}  // namespace twinpath
