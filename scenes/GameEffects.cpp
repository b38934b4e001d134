/*
 * Builds the scene objects behind the match-path line and the explosions, and sets their starting
 * look. Materials are loaded by path while the objects are made, so the catalogue must be filled
 * before this runs.
 */
#include "scenes/GameEffects.h"

#include "effects/DrawLineProc.h"
#include "effects/FinalProc.h"
#include "effects/ExplosionSpawner.h"
#include "engine/Engine.h"
#include "state/GameNames.h"

namespace twinpath {

void AddGameEffects(Engine& engine, GameObject* scripts) {
    // Without a scripts object the line component is skipped, but the line objects are still
    // created.
    if (scripts) scripts->AddComponent<DrawLineProc>();
    for (const char* name : DrawLineProc::LineObjectNames) {
        auto* line = engine.CreateObject(name)->AddComponent<LineRenderer>();
        // At zero width a line shows nothing until its width is raised.
        line->startWidth = line->endWidth = 0.0f;
        // A warm glow that fades a little towards the second tile.
        line->startColor = Color{1.0f, 0.93f, 0.62f, 1.0f};
        line->endColor = Color{1.0f, 0.82f, 0.38f, 0.9f};
        line->material = engine.resources.Load<Material>(ResourcePath::PathLine);
    }

    GameObject* effects = engine.CreateObject(ObjectPath::Effects);
    auto* spawner = effects->AddComponent<SpecialEffectsScript>();
    effects->AddComponent<FinalProc>();
    // The explosion template: never plays itself, copies do.
    GameObject* fire = engine.CreateObject("fireEffect", effects);
    fire->SetActive(false);
    auto* burst = fire->AddComponent<ParticleSystem>();
    burst->startLifetime = 1.6f;
    burst->startSpeed = 2.2f;
    burst->startSize = 0.32f;
    burst->burstCount = 96;
    burst->startColor = Color{1.0f, 0.78f, 0.32f, 1.0f};
    burst->material = engine.resources.Load<Material>(ResourcePath::Spark);
    // The spawner points at the template's particle system, so the template has to live as long as
    // the spawner uses it.
    spawner->fireEffect = burst;
}

}  // namespace twinpath
