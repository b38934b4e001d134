#pragma once

// Carries a cube along a curve: waits, travels (growing back from a shrink
// on the way in), then either homes to its cell or, travelling backwards,
// stops at the curve's start. Destroys the curve's object when done.

#include "curves/BezierPath.h"
#include "engine/Component.h"
#include "engine/Countdown.h"

namespace twinpath {

class PathCreator;

class PathFollower : public Behaviour {
public:
    enum Phase { Finished = 0, Waiting = 1, Travelling = 2, Homing = 3 };

    void Start() override;
    void Update() override;
    double IdleSeconds() const override {
        if (!pathCurve || StartFlag == Finished) return kIdleForever;
        return StartFlag == Waiting && DelayTime.Running() ? DelayTime.Until() : 0.0;
    }
    void OnDestroy() override;
    void OnPathChanged();

    // The opening flight is under way: waiting, on the curve or homing.
    bool FlyingIn() const { return StartFlag != Finished && !Reverse; }
    // Ends the flight where the cube is, at its full size and facing the
    // player; another movement takes it from there.
    void Stop();
    // Ends the opening flight on the cube's cell at once, as the flight
    // would have left it.
    void Land();

    PathCreator* pathCurve = nullptr;
    EndOfPathInstruction endOfPathInstruction = EndOfPathInstruction::Stop;
    float Speed = 5.0f;
    bool Reverse = false;
    bool FixedRotateFlag = false;
    Vec3 FixedRotate{0};
    Vec3 OrgPos{0};
    int StartFlag = Finished;
    Countdown DelayTime = 0.0f;
    bool RotFreeFlag = false;
    GameObject* PathObj = nullptr;
    GameObject* CObj = nullptr;

    float distanceTravelled() const { return distanceTravelled_; }

private:
    void SetRendererEnabled(bool on);
    void PlaceAtDistance(float distance);
    // Unhooks from the curve and destroys its object.
    void DropCurve();

    float distanceTravelled_ = 0.0f;
    float TotalTime = 0.0f;  // the curve's length
    float roty = 0.0f;
    int StartFlago = 0;
    Vec3 OrgScale{1};
    Vec3 OrgScaleo{0};
    Countdown TotalTime2 = 1.25f;  // homing time left
    float runtime = 0.0f;
    int listenerId_ = 0;
};

}  // namespace twinpath
