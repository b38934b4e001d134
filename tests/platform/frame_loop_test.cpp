// The window's frame loop under the offscreen driver, whose swap never
// waits: memory stays flat however many frames run, and a still screen is
// not drawn again.

#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <memory>

#include "engine/Engine.h"
#include "platform/sdl/SdlBackend.h"
#include "tests/support/GameEngine.h"
#include "tests/support/OffscreenWindow.h"
#include "resources/AssetManifest.h"
#include "scenes/Scenes.h"
#include "state/CrossSceneState.h"
#include "state/GameNames.h"

namespace twinpath {
namespace {

long ResidentBytes() {
    std::ifstream statm("/proc/self/statm");
    long size = 0, resident = 0;
    statm >> size >> resident;
    return resident * sysconf(_SC_PAGESIZE);
}

class FrameLoopTest : public ::testing::Test {
protected:
    void SetUp() override {
        PrepareGameEngine(engine, log);
        std::string error;
        backend = OpenOffscreenWindow(log, error);
        if (!backend) GTEST_SKIP() << "no OpenGL context here: " << error;
        backend->SetFixedStep(1.0 / 60);
    }

    Log log;
    MemoryStore store;
    Engine engine{log, store, 3};
    InputFeeder feeder{engine.input};
    std::unique_ptr<SdlBackend> backend;
};

TEST_F(FrameLoopTest, MemoryStaysFlatWhenTheSwapDoesNotWait) {
#if defined(__SANITIZE_ADDRESS__)
    GTEST_SKIP() << "the address sanitizer keeps freed memory resident for a while";
#endif
    SelectionState::SelChallenge = 0;
    SelectionState::SelLevel = 2;
    engine.LoadSceneNow(SceneName::MainGame);
    // Past the opening flight, with every picture and glyph loaded.
    for (int i = 0; i < 5 * 60; ++i) engine.Frame(1.0f / 60);
    backend->DrawOnce(engine);
    long afterFrame100 = 0, afterFrame600 = 0;
    int frame = 0;
    // The camera shifts a little every frame, so every frame is drawn.
    backend->Run(engine, feeder, 601, [&](double) {
        ++frame;
        if (frame == 101) afterFrame100 = ResidentBytes();
        if (frame == 601) afterFrame600 = ResidentBytes();
        GameObject* cam = engine.mainCamera()->gameObject();
        cam->SetPosition(cam->position() + Vec3(frame % 2 ? 0.001f : -0.001f, 0, 0));
    });
    EXPECT_EQ(backend->framesPresented(), 601);
    EXPECT_LE(afterFrame600, afterFrame100 * 105 / 100)
        << "after frame 100: " << afterFrame100 / 1048576 << " MB, after frame 600: " << afterFrame600 / 1048576
        << " MB";
}

TEST_F(FrameLoopTest, AStillScreenIsNotDrawnAgainUntilSomethingMoves) {
    SelectionState::SelChallenge = 0;
    SelectionState::SelLevel = 2;
    engine.LoadSceneNow(SceneName::MainGame);
    for (int i = 0; i < 5 * 60; ++i) engine.Frame(1.0f / 60);
    // The first frame and the last one (for the picture) are drawn; a clock
    // on the HUD may change its text once a second.
    backend->Run(engine, feeder, 120, nullptr);
    const long still = backend->framesPresented();
    EXPECT_LE(still, 6);

    int frame = 0;
    backend->Run(engine, feeder, 120, [&](double) {
        if (++frame % 10 == 0) {
            GameObject* cam = engine.mainCamera()->gameObject();
            cam->SetPosition(cam->position() + Vec3(0.001f, 0, 0));
        }
    });
    EXPECT_GE(backend->framesPresented() - still, 12);
}

// Launch timing reads this line: one per window, with the wall-clock moment.
TEST_F(FrameLoopTest, TheFirstFramePresentedIsLoggedOnce) {
    engine.LoadSceneNow(SceneName::Start);
    backend->Run(engine, feeder, 3, nullptr);
    backend->Run(engine, feeder, 3, nullptr);
    int lines = 0;
    for (const std::string& line : log.Lines())
        if (line.find("First frame presented") != std::string::npos) {
            ++lines;
            EXPECT_NE(line.find(" ms after the start (wall clock "), std::string::npos) << line;
        }
    EXPECT_EQ(lines, 1);
}

// Four seconds of a still board: the clock changes its text about once a
// second, each time over the frame before, whether that comes back from a
// copy or stays in the window's own buffer. The window then shows exactly
// what a whole frame draws.
TEST_F(FrameLoopTest, AClockTickRedrawsOnlyTheClockAndLeavesTheWholePicture) {
    for (const bool windowKeeps : {false, true}) {
        SCOPED_TRACE(windowKeeps ? "over the window's own pixels" : "over a copy of the frame");
        if (windowKeeps) backend->AssumeWindowKeepsPixels();
        ASSERT_EQ(backend->windowKeepsPixels(), windowKeeps);
        SelectionState::SelChallenge = 0;
        SelectionState::SelLevel = 2;
        engine.LoadSceneNow(SceneName::MainGame);
        for (int i = 0; i < 5 * 60; ++i) engine.Frame(1.0f / 60);
        const long partialBefore = backend->partialRedraws();
        backend->KeepLastFrame(true);
        backend->Run(engine, feeder, 4 * 60, nullptr);
        EXPECT_GE(backend->partialRedraws() - partialBefore, 2);
        const ScreenRegion region = backend->lastRedrawRegion();
        EXPECT_FALSE(region.empty());
        EXPECT_LT(region.area() * 10, 540L * 960) << region.x << "," << region.y << " " << region.width << "x"
                                                   << region.height;
        // No copy where the window keeps the frame.
        EXPECT_EQ(backend->holdsFrameCopy(), !windowKeeps);
        const std::vector<std::uint8_t> shown = backend->lastFrame();
        backend->DrawOnce(engine);
        const std::vector<std::uint8_t>& whole = backend->Capture();
        ASSERT_EQ(shown.size(), whole.size());
        EXPECT_TRUE(shown == whole) << "the pieced-together frame differs from the whole one";
    }
}

// The copy of the frame that partial redraws start from costs a whole
// screen of pixels (8 MB at 1080 x 1920): only a board of cubes, costly to
// draw whole, keeps one.
TEST_F(FrameLoopTest, OnlyABoardKeepsACopyOfTheFrame) {
    SelectionState::SelChallenge = 0;
    engine.LoadSceneNow(SceneName::MainGame);
    for (int i = 0; i < 5 * 60; ++i) engine.Frame(1.0f / 60);
    backend->Run(engine, feeder, 2 * 60, nullptr);
    EXPECT_TRUE(backend->holdsFrameCopy());
    for (const char* scene : {SceneName::Menu, SceneName::Level}) {
        engine.LoadSceneNow(scene);
        backend->Run(engine, feeder, 2 * 60, nullptr);
        EXPECT_FALSE(backend->holdsFrameCopy()) << scene;
    }
}

TEST_F(FrameLoopTest, AScenesPicturesGoWithItAndHiddenOnesAreNeverLoaded) {
    auto loaded = [&](const std::string& prefix) {
        int n = 0;
        for (const std::string& name : backend->loadedPictures()) n += name.rfind(prefix, 0) == 0;
        return n;
    };
    auto has = [&](const std::string& name) {
        const auto names = backend->loadedPictures();
        return std::find(names.begin(), names.end(), name) != names.end();
    };
    engine.LoadSceneNow(SceneName::Menu);
    backend->Run(engine, feeder, 30, nullptr);
    EXPECT_TRUE(has("Menu/menu_back"));
    // The help page and the record panel wait hidden until asked for.
    EXPECT_FALSE(has("Menu/help"));
    EXPECT_FALSE(has("Menu/records_panel"));

    SelectionState::SelChallenge = 0;
    SelectionState::SelLevel = 2;
    SelectionState::SelStyle = 2;
    engine.LoadScene(SceneName::MainGame);
    backend->Run(engine, feeder, 30, nullptr);
    EXPECT_EQ(loaded("Menu/"), 0);
    EXPECT_GT(loaded("Main/"), 0);
}

}  // namespace
}  // namespace twinpath
