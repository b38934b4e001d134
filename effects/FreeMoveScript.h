#pragma once

#include <string>

#include "engine/Component.h"
#include "engine/Countdown.h"

namespace twinpath {

// Glides its object to NewPosition at 1.5 units per second, starting with
// its second frame, and keeps following a target that changes later.
class FreeMoveScript : public Behaviour {
public:
    static constexpr int PbThemesShiftMax = 8;
    static constexpr float Speed = 1.5f;  // units per second

    void Update() override;
    void UpdateMoveObject(float dtime);

    std::string Langauge;
    GameObject* MainManager = nullptr;
    Vec3 NewPosition{0};
    Vec3 OrgPosition{0};
    float KeyBusyTime = 0.0f;
    float DelayTime = 0.5f;
    Countdown MoveTime = 0.0f;
};

}  // namespace twinpath
