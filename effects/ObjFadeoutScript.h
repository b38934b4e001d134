#pragma once

#include "engine/Component.h"
#include "engine/Countdown.h"

namespace twinpath {

class SpriteRenderer;

// Shows its object for DelayTime seconds, then fades its sprite by Speed
// alpha per frame; the object is destroyed LifeTime + DelayTime seconds
// after it started, whatever the frame rate.
class ObjFadeoutScript : public Behaviour {
public:
    void Start() override;
    void Update() override;

    float Speed = 0.1f;  // alpha per frame
    Countdown LifeTime = 1.0f;
    Countdown DelayTime = 0.5f;

private:
    Color OrgClr;
    SpriteRenderer* m_Sprite = nullptr;
};

}  // namespace twinpath
