// Without a window: one engine frame of the largest board (16 x 15 tiles
// with their frames), and the time each scene takes to load.

#include <benchmark/benchmark.h>

#include <string>

#include "bench/BenchGames.h"
#include "state/GameNames.h"

namespace twinpath {
namespace {

void HeadlessLargestBoardFrame(benchmark::State& state) {
    BenchGame game;
    game.SelectLargestBoard();
    game.engine.LoadSceneNow(SceneName::MainGame);
    for (int i = 0; i < 5 * 60; ++i) game.engine.Frame(1.0f / 60);  // past the opening flight
    for (auto _ : state) game.engine.Frame(1.0f / 60);
}

void SceneLoad(benchmark::State& state) {
    static const char* const kScenes[] = {SceneName::Start, SceneName::Menu, SceneName::Level, SceneName::MainGame,
                                          SceneName::MainGameR};
    const char* scene = kScenes[state.range(0)];
    BenchGame game;
    game.SelectLargestBoard();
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
