/*
 * Spends its updates on a countdown until that drops below zero, then steps the object's world
 * position towards a target read afresh each frame.
 */
#include "effects/FreeMoveScript.h"

#include "effects/MoveTowards.h"
#include "engine/Engine.h"

namespace twinpath {

void FreeMoveScript::Update() { UpdateMoveObject(engine().time.deltaTime); }

void FreeMoveScript::UpdateMoveObject(float) {
    const float dt = engine().time.deltaTime;
    if (MoveTime >= 0) {
        MoveTime.TickFromZero(dt);
        return;
    }
    GameObject* o = gameObject();
    o->SetPosition(MoveTowards(o->position(), NewPosition, Speed * dt));
}

}  // namespace twinpath
