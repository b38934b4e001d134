#pragma once

// What the benchmarks share: a quiet engine with the game's scenes and
// pictures, and the largest board the game deals.

#include "engine/Engine.h"
#include "resources/AssetManifest.h"
#include "scenes/Scenes.h"
#include "state/CrossSceneState.h"

namespace twinpath {

struct BenchGame {
    Log log;
    MemoryStore store;
    Engine engine{log, store, 11};
    BenchGame() {
        log.SetQuiet(true);
        RegisterAssetManifest(engine.resources, AssetDirectory(), log);
        RegisterScenes(engine);
        ResetCrossSceneState();
    }
    // The modern option at Hard in style 1 (42 faces); a wide screen's
    // table row gives it 16 columns and 15 rows.
    void SelectLargestBoard() {
        SelectionState::SelChallenge = 0;
        SelectionState::SelModern = true;
        SelectionState::SelLevel = 2;
        SelectionState::SelStyle = 1;
        engine.screenSize = Vec2(1536, 2048);
    }
};

}  // namespace twinpath
