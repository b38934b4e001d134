/*
 * Copies a particle template into a new object, plays it and schedules its removal, while a static
 * pointer makes the latest awakened spawner reachable from other code.
 */
#include "effects/ExplosionSpawner.h"

#include "engine/Engine.h"

namespace twinpath {

SpecialEffectsScript::~SpecialEffectsScript() { Release(); }

void SpecialEffectsScript::Awake() {
    if (Instance && Instance != this) engine().log.Write("Multiple instances of SpecialEffectsHelper!");
    Instance = this;
}

void SpecialEffectsScript::OnDestroy() { Release(); }

void SpecialEffectsScript::Release() {
    // Only the current holder clears the pointer, so an older spawner going away does not unhook
    // its successor.
    if (Instance == this) Instance = nullptr;
}

void SpecialEffectsScript::Explosion(const Vec3& position) { instantiate(fireEffect, position); }

ParticleSystem* SpecialEffectsScript::instantiate(const ParticleSystem* prefab, const Vec3& position) {
    if (!prefab || !prefab->gameObject()) return nullptr;
    GameObject* copy = engine().CreateObject(prefab->gameObject()->name() + "(Clone)");
    copy->SetPosition(position);
    copy->localScale = prefab->gameObject()->localScale;
    auto* system = copy->AddComponent<ParticleSystem>(*prefab);
    system->Play();
    // The delay is the copied system's own startLifetime, so no caller has to clean up.
    engine().Destroy(copy, system->startLifetime);
    return system;
}

}  // namespace twinpath
