// One cube of the Easy board at 540 x 960 (the demo's board and window)
// stepping to and fro, a frame each time: drawn whole, drawn in part over
// a copy of the frame before, and drawn in part over the window's own
// pixels. Each iteration runs the game's frame and waits for the GL.

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <string>

#include "bench/BenchGames.h"
#include "board/MakeCube.h"
#include "platform/sdl/Gl.h"
#include "platform/sdl/SdlBackend.h"

namespace twinpath {
namespace {

void CubeStepFrame(benchmark::State& state) {
    enum { kWhole, kOverCopy, kOverWindow };
    const auto how = state.range(0);
    BenchGame game;
    SdlBackend backend{game.log};
    InputFeeder feeder{game.engine.input};
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    std::string error;
    if (!backend.Open(WindowConfig{540, 960, false, "Twin Path", AssetDirectory()}, error)) {
        state.SkipWithError(("no OpenGL context: " + error).c_str());
        return;
    }
    backend.SetFixedStep(1.0 / 60);
    if (how == kOverWindow) backend.AssumeWindowKeepsPixels();
    Engine& engine = game.engine;
    SelectionState::SelChallenge = 0;
    SelectionState::SelLevel = 0;
    engine.LoadSceneNow("MainGame");
    // Past the opening flight: every cube on its cell.
    for (int i = 0; i < 5 * 60; ++i) engine.Frame(1.0f / 60);
    MakeCube& board = *engine.scene().Find("Scripts")->GetComponent<MakeCube>();
    GameObject* cube = board.view().Cells[4][5].Cobj;
    if (!cube) {
        state.SkipWithError("no cube on the cell");
        return;
    }
    backend.Run(engine, feeder, 2, nullptr);
    const long partialBefore = backend.partialRedraws();
    float step = 0.04f;
    for (auto _ : state) {
        cube->localPosition.x += step;
        step = -step;
        if (how == kWhole) {
            engine.Frame(1.0f / 60);
            backend.DrawOnce(engine);
        } else {
            backend.Run(engine, feeder, 1, nullptr);
            glFinish();
        }
    }
    state.counters["fps"] = benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
    state.counters["drawn_in_part"] =
        static_cast<double>(backend.partialRedraws() - partialBefore) / static_cast<double>(state.iterations());
    state.counters["pixels"] = static_cast<double>(backend.lastRedrawRegions().area());
}

BENCHMARK(CubeStepFrame)->Arg(0)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(2.0);

}  // namespace
}  // namespace twinpath
