/*
 * Advances the object's local rotation by frame time.
 */
#include "effects/SelfRotate.h"

#include "engine/Engine.h"

namespace twinpath {

void SelfRotate::Update() {
    GameObject* o = gameObject();
    const float angle = glm::radians(DegreesPerSecond * engine().time.deltaTime);
    // Multiplying on the right turns about the object's own axis; normalizing stops rounding
    // errors from building up.
    o->localRotation = glm::normalize(o->localRotation * glm::angleAxis(angle, Vec3(0, 0, -1)));
}

}  // namespace twinpath
