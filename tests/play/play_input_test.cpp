// Touch input and camera through the real input path: presses, moves,
// releases, touches and the wheel fed to the InputFeeder as the platform
// would, one frame at a time.

#include <map>

#include "tests/play/PlayFixture.h"
#include "tests/support/Need.h"

namespace twinpath {
namespace {

class PlayInputTest : public PlayFixture {
protected:
    Camera& Cam() { return *engine.mainCamera(); }
    // Pixels the pointer moves for a world offset of `world` per frame at
    // the touch depth (the drag offset is half the pointer's world motion).
    float PixelsForOffset(float world) {
        const Vec3 a = Cam().ScreenToWorldPoint(Vec3(0, 0, 10));
        const Vec3 b = Cam().ScreenToWorldPoint(Vec3(100, 0, 10));
        const float worldPerPixel = (b.x - a.x) / 100;
        return 2 * world / worldPerPixel;
    }
    // A tile cube away from the board's edges.
    GameObject* SomeTile() {
        for (int y = 3; y < BoardStatics::DefMaxY; ++y)
            for (int x = 3; x < BoardStatics::DefMaxX; ++x)
                if (IsTileIdx(board->view().Cells[x][y].Idx)) return board->view().Cells[x][y].Cobj;
        return nullptr;
    }
    // Presses at p, moves by `step` pixels for `frames` frames, releases.
    void Drag(Vec2 p, Vec2 step, int frames) {
        Frame([&] { feeder.PointerDown(p); });
        for (int i = 0; i < frames; ++i) {
            p += step;
            Frame([&] { feeder.PointerMove(p); });
        }
        Frame([&] { feeder.PointerUp(p); });
    }
};

TEST(PlayCamera, TablesAtTheirBoundaries) {
    struct Case {
        float rate;
        int mode;
        float y, fov;
    };
    const Case cases[] = {
        {0.7401f, 1, 0.1f, 94}, {0.74f, 1, 0.07f, 90}, {0.63f, 1, 0.07f, 90}, {0.6299f, 1, 0.03f, 90},
        {0.51f, 1, 0.03f, 90},  {0.5099f, 1, 0, 96},   {0.47f, 1, 0, 96},     {0.4699f, 1, 0, 98},
        {0.7401f, 0, 0, 90},    {0.74f, 0, 0, 90},     {0.51f, 0, 0, 90},     {0.5099f, 0, 0, 102},
        {0.46f, 0, 0, 102},     {0.4599f, 0, 0, 104},  {0.5f, 2, 0, 96},
    };
    for (const Case& c : cases) {
        const PlayScript::CameraPlacement p = PlayScript::CameraFor(c.rate, c.mode);
        EXPECT_FLOAT_EQ(p.y, c.y) << c.rate << " mode " << c.mode;
        EXPECT_FLOAT_EQ(p.fieldOfView, c.fov) << c.rate << " mode " << c.mode;
    }
    // The layout frame widens the view only where the table cuts it off.
    EXPECT_EQ(PlayScript::LayoutFitFieldOfView(0.5625f, 0), 0);
    EXPECT_GT(PlayScript::LayoutFitFieldOfView(0.5625f, 1), 90);
    EXPECT_LT(PlayScript::LayoutFitFieldOfView(0.75f, 1), 94);
}

TEST_F(PlayInputTest, CameraSetUpAndPanLimits) {
    LoadGame(0, 2, 0, true);
    Frame();
    EXPECT_TRUE(engine.input.multiTouchEnabled);
    // 540 x 960 with fov 90 at depth 2.8: the scene's camera sees 2.8 up.
    EXPECT_NEAR(play->view().ViewPointHeight2, 2.8f, 1e-4f);
    EXPECT_NEAR(play->view().ViewPointWidth2, 2.8f * 540 / 960, 1e-4f);
    EXPECT_FLOAT_EQ(Cam().gameObject()->position().z, -2.8f);
    EXPECT_FLOAT_EQ(Cam().fieldOfView, 90);
    EXPECT_FLOAT_EQ(Cam().orthographicSize, 2.8f);
    LoadGame(1, 0);
    Frame();
    EXPECT_FALSE(engine.input.multiTouchEnabled);
    EXPECT_FLOAT_EQ(Cam().gameObject()->position().y, 0.03f);
}

TEST_F(PlayInputTest, TapSelectsTheTileUnderThePointerAndNothingElse) {
    StartGame(0, 1);
    GameObject* tile = SomeTile();
    ASSERT_NE(tile, nullptr);
    const std::string name = tile->name();
    Tap(tile);
    EXPECT_EQ(BoardStatics::SeledCount, 1);
    EXPECT_EQ(board->view().SelCycle.SeledName0, name);
    // A tap on the background, or on a HUD button over nothing, picks nothing.
    Run(0.1f);
    TapAt(Vec2(5, 5));
    EXPECT_EQ(board->view().SelCycle.SeledName0, name);
    // Before the clock starts taps are not handled at all.
    LoadGame(0, 1);
    Run(0.5f);
    Tap(SomeTile());
    EXPECT_EQ(BoardStatics::SeledCount, 0);
}

TEST_F(PlayInputTest, SecondReleaseWithinTheLockOutIsIgnored) {
    StartGame(0, 1);
    GameObject* a = board->view().Cells[2][2].Cobj;
    GameObject* b = board->view().Cells[4][4].Cobj;
    Tap(a);
    Tap(b);  // released 33 ms after the first
    EXPECT_EQ(board->view().SelCycle.SeledName0, a->name());
    Run(0.1f);
    Tap(b);
    EXPECT_NE(board->view().SelCycle.SeledName0, a->name());
}

TEST_F(PlayInputTest, DragThresholdAndPanLimits) {
    StartGame(0, 2, 0, true);
    GameObject* tile = SomeTile();
    const Vec2 at = ScreenPoint(tile);
    const Vec3 home = Cam().gameObject()->position();
    // Every frame moves by 0.1 or less: no pan, and the release selects.
    Drag(at, Vec2(PixelsForOffset(0.08f), 0), 1);
    EXPECT_EQ(Cam().gameObject()->position(), home);
    EXPECT_EQ(BoardStatics::SeledCount, 1);
    BoardStatics::SeledCount = 0;
    board->TestFields().SelCycle.SeledCount = 0;
    board->TestFields().SelCycle.SeledName0.clear();
    Run(0.1f);
    // One frame of 0.2: a pan, and the release selects nothing.
    Drag(at, Vec2(PixelsForOffset(0.2f), 0), 1);
    EXPECT_NEAR(Cam().gameObject()->position().x, home.x - 0.2f, 0.01f);
    EXPECT_TRUE(board->view().SelCycle.SeledName0.empty());
    // A long drag stops exactly at the limits.
    Run(0.1f);
    Drag(Vec2(20, 20), Vec2(PixelsForOffset(0.3f), PixelsForOffset(0.3f)), 40);
    EXPECT_FLOAT_EQ(Cam().gameObject()->position().x, -play->view().ViewPointWidth2);
    EXPECT_FLOAT_EQ(Cam().gameObject()->position().y, -play->view().ViewPointHeight2);
    EXPECT_FLOAT_EQ(Cam().gameObject()->position().z, home.z);
}

TEST_F(PlayInputTest, WithoutTheModernOptionHeldPointerAndWheelDoNothing) {
    StartGame(0, 2);
    const Vec3 home = Cam().gameObject()->position();
    const float fov = Cam().fieldOfView;
    Drag(Vec2(100, 300), Vec2(PixelsForOffset(0.3f), 0), 10);
    Frame([&] { feeder.Wheel(3); });
    EXPECT_EQ(Cam().gameObject()->position(), home);
    EXPECT_FLOAT_EQ(Cam().fieldOfView, fov);
    // A second finger does not count without multi-touch.
    Frame([&] {
        feeder.TouchDown(1, Vec2(100, 100));
        feeder.TouchDown(2, Vec2(200, 200));
    });
    EXPECT_EQ(engine.input.touchCount(), 1);
}

TEST_F(PlayInputTest, ZoomStaysBetweenSixtyAndOneHundredThirtyDegrees) {
    StartGame(0, 2, 0, true);
    Cam().fieldOfView = 62;
    Frame([&] { feeder.Wheel(1); });  // an increment of 5
    EXPECT_FLOAT_EQ(Cam().fieldOfView, 60);
    Cam().fieldOfView = 128;
    Frame([&] { feeder.Wheel(-1); });
    EXPECT_FLOAT_EQ(Cam().fieldOfView, 130);
    // Fingers moving apart zoom in.
    Cam().fieldOfView = 90;
    Frame([&] {
        feeder.TouchDown(1, Vec2(200, 400));
        feeder.TouchDown(2, Vec2(300, 500));
    });
    Run(0.15f);  // the pause after a change of touch count
    Frame([&] {
        feeder.TouchMove(1, Vec2(180, 380));
        feeder.TouchMove(2, Vec2(320, 520));
    });
    EXPECT_LT(Cam().fieldOfView, 90);
}

TEST_F(PlayInputTest, LiftingThePinchFingersSelectsNothingForAFifthOfASecond) {
    StartGame(0, 2, 0, true);
    GameObject* tile = SomeTile();
    const Vec2 at = ScreenPoint(tile);
    Frame([&] {
        feeder.TouchDown(1, at);
        feeder.TouchDown(2, at + Vec2(80, 80));
    });
    EXPECT_EQ(engine.input.touchCount(), 2);
    Run(0.2f);
    Frame([&] { feeder.TouchUp(2, at + Vec2(80, 80)); });
    Run(0.1f);
    Frame([&] { feeder.TouchUp(1, at); });  // the pointer's finger, over a tile
    Frame();
    EXPECT_EQ(BoardStatics::SeledCount, 0);
    // Later, a one-finger tap selects again.
    Run(0.3f);
    Frame([&] { feeder.TouchDown(3, at); });
    Frame([&] { feeder.TouchUp(3, at); });
    EXPECT_EQ(BoardStatics::SeledCount, 1);
    EXPECT_EQ(board->view().SelCycle.SeledName0, tile->name());
}

TEST_F(PlayInputTest, TallScreensMoveTheBarsClearOfNotchAndHomeBar) {
    engine.screenSize = Vec2(1080, 2436);
    LoadGame(0, 0);
    GameObject* canvas = engine.scene().Find(HudPath::Canvas);
    std::map<std::string, float> before;
    for (GameObject* c : canvas->children()) before[c->name()] = Need<RectTransform>(c).offset.y;
    Frame();
    for (GameObject* c : canvas->children()) {
        const float moved = Need<RectTransform>(c).offset.y - before[c->name()];
        // What sits on the bottom edge (the bar, the message line and its
        // chip) goes up with the bar.
        const bool bottom = c->name() == "BottomObjects" || c->name() == "MessText" || c->name() == "MessBack";
        EXPECT_NEAR(moved, bottom ? 102 : -104, 1e-3f) << c->name();
    }
}

}  // namespace
}  // namespace twinpath
