// Without a window: one engine frame of the largest board (16 x 15 tiles
// with their frames), and the time each scene takes to load.

#include <benchmark/benchmark.h>

#include <string>

#include "engine/Engine.h"
#include "resources/AssetManifest.h"
#include "scenes/Scenes.h"
#include "state/CrossSceneState.h"
#include "state/GameNames.h"

namespace twinpath {
namespace {

struct HeadlessGame {
    Log log;
    MemoryStore store;
    Engine engine{log, store, 11};
    HeadlessGame() {
        log.SetQuiet(true);
        RegisterAssetManifest(engine.resources, AssetDirectory(), log);
        RegisterScenes(engine);
        ResetCrossSceneState();
        SelectionState::SelChallenge = 0;
        SelectionState::SelModern = true;
        SelectionState::SelLevel = 2;
        SelectionState::SelStyle = 1;
    }
};

void HeadlessLargestBoardFrame(benchmark::State& state) {
    HeadlessGame game;
    // A wide screen's table row gives 16 columns and 15 rows.
    game.engine.screenSize = Vec2(1536, 2048);
    game.engine.LoadSceneNow(SceneName::MainGame);
    for (int i = 0; i < 5 * 60; ++i) game.engine.Frame(1.0f / 60);  // past the opening flight
    for (auto _ : state) game.engine.Frame(1.0f / 60);
}

void SceneLoad(benchmark::State& state) {
    static const char* const kScenes[] = {SceneName::Start, SceneName::Menu, SceneName::Level, SceneName::MainGame,
                                          SceneName::MainGameR};
    const char* scene = kScenes[state.range(0)];
    HeadlessGame game;
    if (std::string(scene) == SceneName::MainGameR) SelectionState::SelChallenge = 2;
    game.engine.screenSize = Vec2(1080, 1920);
    for (auto _ : state) {
        game.engine.LoadSceneNow(scene);
        game.engine.Frame(1.0f / 60);  // the scene's behaviours start
    }
    state.SetLabel(scene);
}

BENCHMARK(HeadlessLargestBoardFrame)->Unit(benchmark::kMicrosecond);
BENCHMARK(SceneLoad)->DenseRange(0, 4)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace twinpath
