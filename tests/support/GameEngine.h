#pragma once

// A test's engine made ready as the game readies its own: the cross-scene
// state as at launch, the five scenes registered and the generated pictures
// and sounds catalogued. The log keeps its lines without printing them.

#include "engine/Engine.h"
#include "resources/AssetManifest.h"
#include "scenes/Scenes.h"
#include "state/CrossSceneState.h"

namespace twinpath {

inline void PrepareGameEngine(Engine& engine, Log& log) {
    log.SetQuiet(true);
    ResetCrossSceneState();
    RegisterScenes(engine);
    RegisterAssetManifest(engine.resources, AssetDirectory(), log);
}

}  // namespace twinpath
