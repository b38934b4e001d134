#pragma once

#include "engine/Component.h"

namespace twinpath {

// A slow constant spin about the object's own negative z axis.
class SelfRotate : public Behaviour {
public:
    static constexpr float DegreesPerSecond = 10.0f;
    void Update() override;

    float RotTime = 0.0f;
};

}  // namespace twinpath
