// Frames per second of the largest board (16 x 15 tiles with their frames)
// drawn at 1080 x 1920 by the real renderer, under whatever OpenGL this
// machine offers (the offscreen driver with the software rasterizer on a
// machine without a GPU), and the draw calls per frame. Each iteration
// waits for its frame to finish, so the rate counts finished frames.

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <memory>

#include "bench/BenchGames.h"
#include "platform/sdl/SdlBackend.h"

namespace twinpath {
namespace {

// A game and a 1080 x 1920 offscreen window drawing it.
struct BenchWindow : BenchGame {
    SdlBackend backend{log};
    std::string error;
    // False, with the benchmark skipped and the reason given, where no
    // context can be had.
    bool Open(benchmark::State& state) {
        setenv("SDL_VIDEODRIVER", "offscreen", 0);
        if (backend.Open(WindowConfig{1080, 1920, false, "Twin Path", AssetDirectory()}, error)) return true;
        state.SkipWithError(("no OpenGL context: " + error).c_str());
        return false;
    }
};

void LargestBoardFrame(benchmark::State& state) {
    BenchWindow window;
    if (!window.Open(state)) return;
    Engine& engine = window.engine;
    SdlBackend& backend = window.backend;
    // The board keeps its cells when drawn on the portrait screen afterwards.
    window.SelectLargestBoard();
    engine.LoadSceneNow("MainGame");
    engine.Frame(1.0f / 60);
    backend.DrawOnce(engine);  // loads textures and glyphs
    for (auto _ : state) {
        engine.Frame(1.0f / 60);
        backend.DrawOnce(engine);
    }
    state.counters["fps"] = benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
    state.counters["draw_calls"] = backend.drawCalls();
    state.counters["board_draw_calls"] = backend.boardDrawCalls();
    state.counters["width"] = backend.frameWidth() ? backend.frameWidth() : 1080;
    state.counters["tiles"] = 16 * 15;
}

// The ceiling the board is measured against: one full-screen picture,
// blended, through the same renderer and context.
void OneQuadCeiling(benchmark::State& state) {
    BenchWindow window;
    if (!window.Open(state)) return;
    Engine& engine = window.engine;
    SdlBackend& backend = window.backend;
    GameObject* canvas = engine.CreateObject("Canvas");
    canvas->AddComponent<Canvas>();
    canvas->AddComponent<RectTransform>();
    GameObject* back = engine.CreateObject("Back", canvas);
    back->AddComponent<RectTransform>()->size = Vec2(1080, 1920);
    auto* image = back->AddComponent<Image>();
    image->sprite = std::make_shared<Sprite>();
    image->sprite->image = "Main/1/play_back";
    image->color = Color(1, 1, 1, 0.9f);
    backend.DrawOnce(engine);
    for (auto _ : state) backend.DrawOnce(engine);
    state.counters["fps"] = benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
    state.counters["draw_calls"] = backend.drawCalls();
}

BENCHMARK(LargestBoardFrame)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(3.0);
BENCHMARK(OneQuadCeiling)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(2.0);

}  // namespace
}  // namespace twinpath
