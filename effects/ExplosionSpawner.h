#pragma once

// The explosion spawner of the game scenes. One instance at a time is
// reachable through Instance; it lets go of it when its object goes, so a
// replayed scene does not find the last scene's spawner.

#include "engine/Component.h"

namespace twinpath {

class ParticleSystem;

class SpecialEffectsScript : public Behaviour {
public:
    static inline SpecialEffectsScript* Instance = nullptr;

    ~SpecialEffectsScript() override;
    void Awake() override;
    void OnDestroy() override;
    double IdleSeconds() const override { return kIdleForever; }  // no update of its own

    // A burst of the template at `position`.
    void Explosion(const Vec3& position);
    // A playing copy of `prefab` at `position` without rotation, destroyed
    // once its particles have lived; null without a template.
    ParticleSystem* instantiate(const ParticleSystem* prefab, const Vec3& position);

    ParticleSystem* fireEffect = nullptr;  // the template, set by the scene

private:
    void Release();
};

}  // namespace twinpath
