#pragma once

#include <string>

#include "engine/Component.h"
#include "engine/Countdown.h"

namespace twinpath {

class SpriteRenderer;

// The rise-and-fade of a score popup: waits a quarter second, then rises at
// one unit per second for 1.5 s while its sprite fades out. It never
// destroys its object; the popup slot does.
class MoveUpScript : public Behaviour {
public:
    static constexpr int PbThemesShiftMax = 8;
    static constexpr float RiseTarget = 30.0f;  // far above: the time limits the rise
    static constexpr float RiseSpeed = 1.0f;    // units per second
    static constexpr float FadePerSecond = 1.25f;

    void Start() override;
    void Update() override;
    void UpdateMoveObject(float dtime);

    std::string Langauge;
    GameObject* MainManager = nullptr;
    Vec3 NewPosition{0};
    Vec3 OrgPosition{0};
    float KeyBusyTime = 0.0f;
    Countdown DelayTime = 0.25f;
    Countdown MoveTime = 1.5f;
    Color OrgClr;
    SpriteRenderer* m_Sprite = nullptr;
};

}  // namespace twinpath
