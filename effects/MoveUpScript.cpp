#include "effects/MoveUpScript.h"

#include "effects/MoveTowards.h"
#include "engine/Engine.h"

namespace twinpath {

void MoveUpScript::Start() {
    m_Sprite = gameObject()->GetComponent<SpriteRenderer>();
    if (m_Sprite) OrgClr = m_Sprite->color;
    // Computed from the local position, approached as a world position:
    // the popups have no parent, where both agree.
    OrgPosition = gameObject()->localPosition;
    NewPosition = OrgPosition + Vec3(0, RiseTarget, 0);
}

void MoveUpScript::Update() { UpdateMoveObject(engine().time.deltaTime); }

void MoveUpScript::UpdateMoveObject(float) {
    const float dt = engine().time.deltaTime;
    if (DelayTime >= 0) {
        DelayTime.TickFromZero(dt);
        return;
    }
    if (MoveTime < 0) return;
    MoveTime.TickFromZero(dt);
    GameObject* o = gameObject();
    o->SetPosition(MoveTowards(o->position(), NewPosition, RiseSpeed * dt));
    if (m_Sprite) {
        m_Sprite->color.a -= FadePerSecond * dt;
        if (m_Sprite->color.a < 0.01f) m_Sprite->color.a = 0.0f;
    }
}

}  // namespace twinpath
