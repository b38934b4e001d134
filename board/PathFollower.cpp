/*
 * Moves a cube along a curve frame by frame, driven by the phase in StartFlag. Start hooks onto
 * the curve and puts the cube at its departure end; Update then counts down the delay, advances
 * the travelled distance and, for a forward flight, slides the cube to OrgPos at the end. Arrival,
 * Stop and Land finish through DropCurve, which clears pathCurve, so later updates return at once.
 */
#include "board/PathFollower.h"

#include "curves/PathCreator.h"
#include "effects/MoveTowards.h"
#include "engine/Engine.h"

namespace twinpath {

namespace {
constexpr float kHomingTime = 1.25f;
constexpr float kGrowPerSecond = 0.55f;  // of the full scale
constexpr float kDepartureShrink = 0.01f;
}  // namespace

void PathFollower::SetRendererEnabled(bool on) {
    if (auto* r = gameObject()->GetComponent<MeshRenderer>()) r->enabled = on;
}

void PathFollower::PlaceAtDistance(float distance) {
    gameObject()->SetPosition(pathCurve->GetPointAtDistance(distance, endOfPathInstruction));
}

void PathFollower::Start() {
    if (!pathCurve) return;
    // The callback holds a bare this, so the listener must come off in DropCurve or OnDestroy
    // before the follower goes.
    listenerId_ = pathCurve->AddPathUpdatedListener([this] { OnPathChanged(); });
    endOfPathInstruction = EndOfPathInstruction::Stop;
    distanceTravelled_ = 0.0f;
    PlaceAtDistance(Reverse ? pathCurve->length() : 0.0f);
    OrgScale = gameObject()->localScale;
    TotalTime = pathCurve->length();
    gameObject()->SetLocalEulerAngles(Vec3(90, 0, 0));
}

void PathFollower::Update() {
    if (!pathCurve || StartFlag == Finished) return;
    GameObject* cube = gameObject();
    const float dt = engine().time.deltaTime;

    if (StartFlag == Homing) {
        // Homing is timed, not tested for arrival: at speed 5 the cube covers at most 6.25 units
        // in 1.25 s, and the snap below closes what is left.
        cube->localPosition = MoveTowards(cube->localPosition, OrgPos, Speed * dt);
        if (TotalTime2.Tick(dt)) {
            cube->localPosition = OrgPos;
            DropCurve();
            StartFlag = Finished;
        }
        return;
    }

    if (StartFlag == Waiting && DelayTime.Running()) {
        if (!DelayTime.Tick(dt)) return;
        PlaceAtDistance(Reverse ? pathCurve->length() : 0.0f);
        distanceTravelled_ = 0.0f;
        // The full size must be read before the shrink below, since growth and landing work back
        // to it.
        OrgScale = cube->localScale;
        TotalTime = pathCurve->length();
        // Cubes flying in set off tiny and grow on the way.
        if (!Reverse) cube->localScale = OrgScale * kDepartureShrink;
        TotalTime2 = kHomingTime;
        StartFlag = Travelling;
        return;
    }

    if (distanceTravelled_ > 0) SetRendererEnabled(true);
    // From 0.01 of full size at 0.55 per second, full size is back after about 1.8 s; the clamp
    // also holds a reverse cube, which was not shrunk, at its size.
    OrgScaleo = OrgScale * dt * kGrowPerSecond;
    cube->localScale += OrgScaleo;
    if (cube->localScale.x >= OrgScale.x) cube->localScale = OrgScale;
    distanceTravelled_ += Speed * dt;

    if (Reverse) {
        // Distance is counted from the far end: on a curve 10 long, 4 travelled puts the cube at
        // 6.
        const float d = TotalTime - distanceTravelled_;
        if (d > 0) SetRendererEnabled(true);
        PlaceAtDistance(d);
        if (d <= 0.001f) {
            cube->SetLocalEulerAngles(FixedRotate);
            cube->localScale = OrgScale;
            PlaceAtDistance(0.0f);
            DropCurve();
            StartFlag = Finished;
            return;
        }
    } else {
        PlaceAtDistance(distanceTravelled_);
        if (distanceTravelled_ >= TotalTime) {
            cube->SetLocalEulerAngles(FixedRotate);
            cube->localScale = OrgScale;
            StartFlag = Homing;
            return;
        }
    }
    if (RotFreeFlag) cube->SetRotation(pathCurve->GetRotationAtDistance(distanceTravelled_, endOfPathInstruction));
}

void PathFollower::OnPathChanged() {
    if (pathCurve) distanceTravelled_ = pathCurve->GetClosestDistanceAlongPath(gameObject()->position());
}

void PathFollower::Stop() {
    if (StartFlag == Finished) return;
    // A homing cube got its size and rotation back on reaching the curve's end.
    if (StartFlag == Travelling) {
        gameObject()->localScale = OrgScale;
        gameObject()->SetLocalEulerAngles(FixedRotate);
    }
    DropCurve();
    StartFlag = Finished;
}

void PathFollower::Land() {
    if (!FlyingIn()) return;
    GameObject* cube = gameObject();
    // Only a travelling cube has been shrunk; its full size was kept then.
    if (StartFlag == Travelling) cube->localScale = OrgScale;
    cube->SetLocalEulerAngles(FixedRotate);
    cube->localPosition = OrgPos;
    SetRendererEnabled(true);
    DropCurve();
    StartFlag = Finished;
}

void PathFollower::DropCurve() {
    // The listener is removed while the curve still exists, and the cleared id and pointers make a
    // second call do nothing.
    if (pathCurve && listenerId_) pathCurve->RemovePathUpdatedListener(listenerId_);
    listenerId_ = 0;
    pathCurve = nullptr;
    if (PathObj) engine().Destroy(PathObj);
    PathObj = nullptr;
}

void PathFollower::OnDestroy() {
    // The curve may outlive the cube (a removed cube goes after 2 s); it
    // must not call back into a follower that is gone.
    if (pathCurve && listenerId_ && pathCurve->gameObject() && !pathCurve->gameObject()->destroyed())
        pathCurve->RemovePathUpdatedListener(listenerId_);
    listenerId_ = 0;
}

}  // namespace twinpath
