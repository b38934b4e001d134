#pragma once

#include "engine/Component.h"

namespace twinpath {

// The challenge time bar's own countdown: armed by the game controller when
// the clock starts, it narrows the bar over DefMaxTime seconds and stops.
class ProgressShowBar : public Behaviour {
public:
    void Start() override;
    void Update() override;
    void UpdateBar(float dtime);

    int StatsFlag = 0;  // 0 idle, 1 armed (runs from the next frame), 2 running
    float DefMaxTime = 10.0f;
    float RunTime = 0.0f;
};

}  // namespace twinpath
