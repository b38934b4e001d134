/*
 * Runs two countdowns in turn, first holding the sprite and then lowering its alpha, while the
 * object's removal is scheduled separately at the start.
 */
#include "effects/ObjFadeoutScript.h"

#include "engine/Engine.h"

namespace twinpath {

void ObjFadeoutScript::Start() {
    m_Sprite = gameObject()->GetComponent<SpriteRenderer>();
    if (m_Sprite) OrgClr = m_Sprite->color;
    // Summed before either countdown has ticked: 1.5 seconds with the defaults.
    engine().Destroy(gameObject(), LifeTime + DelayTime);
}

void ObjFadeoutScript::Update() {
    const float dt = engine().time.deltaTime;
    if (DelayTime.Running()) {
        DelayTime.Tick(dt);
        return;
    }
    if (!LifeTime.Running()) return;
    LifeTime.Tick(dt);
    if (m_Sprite) {
        m_Sprite->color.a -= Speed;
        if (m_Sprite->color.a < 0.01f) m_Sprite->color.a = 0.0f;
    }
}

}  // namespace twinpath
