// A frame drawn in part over the frame before shows exactly what the same
// frame drawn whole shows, when cubes on the board move, go, gain a marker
// or a path line crosses them; and it really is drawn in part, in small
// rectangles, unless what changed cannot be held in one (a cube reaching
// behind the camera, a new view).

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/DemoPlayer.h"
#include "board/MakeCube.h"
#include "engine/Engine.h"
#include "platform/sdl/SdlBackend.h"
#include "resources/AssetManifest.h"
#include "scenes/Scenes.h"
#include "state/CrossSceneState.h"
#include "state/GameNames.h"
#include "tests/support/GameEngine.h"
#include "tests/support/OffscreenWindow.h"

namespace twinpath {
namespace {

class PartialRedrawTest : public ::testing::Test {
protected:
    void SetUp() override {
        PrepareGameEngine(engine, log);
        std::string error;
        backend = OpenOffscreenWindow(log, error);
        if (!backend) GTEST_SKIP() << "no OpenGL context here: " << error;
        backend->SetFixedStep(1.0 / 60);
    }

    MakeCube& Board() {
        SelectionState::SelChallenge = 0;
        SelectionState::SelLevel = 2;
        engine.LoadSceneNow(SceneName::MainGame);
        // Past the opening flight: every cube on its cell.
        for (int i = 0; i < 5 * 60; ++i) engine.Frame(1.0f / 60);
        MakeCube& board = *engine.scene().Find("Scripts")->GetComponent<MakeCube>();
        // On screen, and once more so that the next frame goes over it.
        backend->Run(engine, feeder, 2, nullptr);
        return board;
    }

    GameObject* CubeAt(MakeCube& board, int x, int y) {
        GameObject* cube = board.view().Cells[x][y].Cobj;
        EXPECT_NE(cube, nullptr) << "cell " << x << "," << y;
        return cube;
    }

    static long Differing(const std::vector<std::uint8_t>& a, const std::vector<std::uint8_t>& b) {
        if (a.size() != b.size()) return -1;
        long n = 0;
        for (std::size_t k = 0; k < a.size(); k += 4)
            if (a[k] != b[k] || a[k + 1] != b[k + 1] || a[k + 2] != b[k + 2]) ++n;
        return n;
    }

    Log log;
    MemoryStore store;
    Engine engine{log, store, 3};
    InputFeeder feeder{engine.input};
    std::unique_ptr<SdlBackend> backend;
};

TEST_F(PartialRedrawTest, APartlyDrawnFrameShowsWhatTheWholeFrameShows) {
    struct Case {
        const char* what;
        std::function<void(MakeCube&)> change;
        bool inPart;
        bool apart;  // changes far apart stay separate rectangles
    };
    const Case cases[] = {
        {"a cube moves", [&](MakeCube& b) { CubeAt(b, 4, 5)->localPosition += Vec3(0.05f, 0.03f, 0); }, true, false},
        {"a cube goes (one instance fewer)", [&](MakeCube& b) { CubeAt(b, 5, 6)->SetActive(false); }, true, false},
        {"a marker shell appears on a cube",
         [&](MakeCube& b) { engine.scene().Find("Scripts")->SendMessage("SeledObject", CubeAt(b, 2, 3)->name()); },
         true, false},
        {"a path line crosses the board",
         [&](MakeCube& b) {
             GameObject* line = engine.CreateObject("Line");
             auto* lr = line->AddComponent<LineRenderer>();
             lr->positions = {b.view().Cells[2][4].NewPos + Vec3(0, 0, -0.1f),
                              b.view().Cells[8][4].NewPos + Vec3(0, 0, -0.1f)};
             lr->startWidth = lr->endWidth = 0.06f;
             lr->startColor = lr->endColor = Color(1.0f, 0.8f, 0.2f, 1.0f);
             lr->material = engine.resources.Load<Material>(ResourcePath::PathLine);
         },
         true, false},
        {"two cubes far apart go",
         [&](MakeCube& b) {
             CubeAt(b, 1, 1)->SetActive(false);
             CubeAt(b, BoardStatics::DefMaxX - 1, BoardStatics::DefMaxY - 1)->SetActive(false);
         },
         true, true},
        {"a cube reaches behind the camera",
         [&](MakeCube& b) {
             GameObject* cam = engine.mainCamera()->gameObject();
             CubeAt(b, 3, 3)->SetPosition(cam->position() + cam->rotation() * Vec3(0, 0, 0.05f));
         },
         false, false},
        {"the view changes",
         [&](MakeCube&) {
             GameObject* cam = engine.mainCamera()->gameObject();
             cam->SetPosition(cam->position() + Vec3(0.001f, 0, 0));
         },
         false, false},
    };
    const long screen = 540L * 960;
    for (const bool windowKeeps : {false, true}) {
        if (windowKeeps) backend->AssumeWindowKeepsPixels();
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(c.what) + (windowKeeps ? ", over the window's own pixels" : ", over a copy"));
            MakeCube& board = Board();
            c.change(board);
            const long partialBefore = backend->partialRedraws();
            backend->KeepLastFrame(true);
            backend->Run(engine, feeder, 1, nullptr);
            backend->KeepLastFrame(false);
            const std::vector<std::uint8_t> pieced = backend->lastFrame();
            backend->DrawOnce(engine);
            EXPECT_EQ(Differing(pieced, backend->Capture()), 0) << "pixels unlike the frame drawn whole";
            EXPECT_EQ(backend->partialRedraws() - partialBefore, c.inPart ? 1 : 0);
            if (!c.inPart) continue;
            const RedrawRegions regions = backend->lastRedrawRegions();
            ASSERT_FALSE(regions.empty());
            EXPECT_LT(regions.area() * 10, screen) << "a small part of the screen";
            if (c.apart) {
                EXPECT_GE(regions.size(), 2);
                EXPECT_LT(regions.area() * 4, regions.Bounds().area()) << "not one box across the board";
            }
        }
    }
}

// Seconds of an Easy game played at a player's pace, picks, matches, cubes
// flying off and path lines: drawn in part over the frames before, the
// window shows at every moment checked what the frame drawn whole shows.
// Over the window's own pixels each frame is checked (the check draws it
// whole, which the next frame goes over); over a copy, a run of frames
// goes by unchecked, so that what one of them left behind would show.
TEST_F(PartialRedrawTest, AGamePlayedDrawsInPartWhatItWouldDrawWhole) {
    for (const bool windowKeeps : {false, true}) {
        SCOPED_TRACE(windowKeeps ? "over the window's own pixels" : "over a copy");
        if (windowKeeps) backend->AssumeWindowKeepsPixels();
        ResetCrossSceneState();
        SelectionState::SelChallenge = 0;
        SelectionState::SelLevel = 0;
        engine.LoadSceneNow(SceneName::MainGame);
        DemoPlayer demo(engine, feeder, /*humanPace=*/true);
        const int run = windowKeeps ? 1 : 12;
        const long partialBefore = backend->partialRedraws();
        long checked = 0, differing = 0;
        for (int frame = 0; frame < 7 * 60; frame += run) {
            backend->KeepLastFrame(true);
            backend->Run(engine, feeder, run, [&](double t) { demo.Feed(t); });
            const std::vector<std::uint8_t> pieced = backend->lastFrame();
            backend->DrawOnce(engine);
            const long n = Differing(pieced, backend->Capture());
            if (n != 0 && differing == 0) ADD_FAILURE() << n << " pixels unlike the whole frame at frame " << frame;
            differing += n != 0;
            ++checked;
        }
        EXPECT_EQ(differing, 0) << "of " << checked << " frames checked";
        // Most frames of play change a cube or two, not the whole screen.
        EXPECT_GT(backend->partialRedraws() - partialBefore, checked / 3);
    }
}

}  // namespace
}  // namespace twinpath
