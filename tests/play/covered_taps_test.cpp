// What covers a point on the play screen takes the tap there: the banner
// over the bottom bar, the HUD bars over a zoomed and panned board, an end
// panel's shade over the board and the HUD. Taps go through the real input
// path, at screen positions.

#include <memory>

#include "ads/AdOverlay.h"
#include "tests/play/PlayFixture.h"
#include "tests/support/TestBanner.h"
#include "tests/support/Need.h"

namespace twinpath {
namespace {

using Rect = RectTransform::Rect;

class CoveredTapsTest : public PlayFixture {
protected:
    void TearDown() override { testBanner.reset(); }

    Rect RectOf(const std::string& path) {
        GameObject* o = engine.scene().Find(path);
        EXPECT_NE(o, nullptr) << path;
        return o ? Need<RectTransform>(o).ScreenRect() : Rect{};
    }
    Camera& Cam() { return *engine.mainCamera(); }

    // Taps on buttons are tested on their own; a tile is looked for beside
    // every button shown.
    bool OverAButton(Vec2 at) {
        bool over = false;
        engine.scene().ForEach([&](GameObject& o) {
            const auto* button = o.GetComponent<Button>();
            const auto* rt = o.GetComponent<RectTransform>();
            if (button && button->onClick && rt && o.activeInHierarchy() && rt->ScreenRect().Contains(at)) over = true;
        });
        return over;
    }
    // A tile whose centre the camera shows inside `area` and which a ray
    // cast there hits, so that only what covers the point keeps the tap
    // from it. Null when there is none.
    GameObject* TileSeenIn(const Rect& area) {
        for (int y = 1; y <= BoardStatics::DefMaxY; ++y)
            for (int x = 1; x <= BoardStatics::DefMaxX; ++x) {
                const cCells& cell = board->view().Cells[x][y];
                if (!IsTileIdx(cell.Idx) || !cell.Cobj) continue;
                const Vec2 at = ScreenPoint(cell.Cobj);
                if (!area.Contains(at) || OverAButton(at)) continue;
                const RaycastHit hit = engine.Raycast(Cam().ScreenPointToRay(at), play->view()._fDistance);
                if (hit && hit.object == cell.Cobj) return cell.Cobj;
            }
        return nullptr;
    }

    std::unique_ptr<TestBanner> testBanner;
};

TEST_F(CoveredTapsTest, TheBannerBackAtTheEndOfAGameKeepsATapOnItsBadgeFromTheHomeButtonUnderIt) {
    StartGame(0, 0);
    ASSERT_TRUE(ClearBoard());
    ASSERT_TRUE(RunUntil([&] { return Shown(HudPath::FinalPanel); }, 5));
    // The game asks for the banner again at its end; here it comes at once.
    testBanner = std::make_unique<TestBanner>(engine);
    ASSERT_TRUE(RunUntil(
        [&] {
            testBanner->service->WaitIdle();
            return Shown(ads::AdOverlay::BannerPath);
        },
        2));
    Run(0.6f);  // past the screen's button lock-out
    const Rect badge = RectOf(std::string(ads::AdOverlay::BannerPath) + "/Badge");
    ASSERT_TRUE(RectOf(HudPath::PbHome).Contains(badge.center())) << "the badge lies over the Home button";
    TapAt(badge.center());
    Run(0.5f);
    EXPECT_EQ(engine.activeSceneName(), SceneName::MainGame);
    EXPECT_TRUE(engine.pendingSceneName().empty());
    EXPECT_TRUE(Shown(HudPath::FinalPanel));
    // The panel's own Home button, clear of the banner, still leaves.
    TapPath(HudPath::FinalPbExit);
    Frame();
    EXPECT_EQ(engine.activeSceneName(), SceneName::Menu);
}

TEST_F(CoveredTapsTest, TheHudBarsKeepTapsFromTheTilesUnderThemAfterZoomAndPan) {
    StartGame(0, 2, 0, true);  // Hard, with zoom and panning
    for (int i = 0; i < 8; ++i) Frame([&] { feeder.Wheel(1); });
    ASSERT_FLOAT_EQ(Cam().fieldOfView, PlayScript::zoomOutMin);
    struct Bar {
        const char* path;
        float drag;  // pixels a frame: up pushes the board under the top bar
    };
    for (const Bar& bar : {Bar{HudPath::TopImage, 24}, Bar{HudPath::BottomBack, -24}}) {
        SCOPED_TRACE(bar.path);
        // Pan until a tile sits under the bar, in a drag across the middle.
        const Rect area = RectOf(bar.path);
        GameObject* tile = nullptr;
        for (int tries = 0; tries < 10 && !(tile = TileSeenIn(area)); ++tries) {
            Vec2 p = engine.screenSize * 0.5f;
            Frame([&] { feeder.PointerDown(p); });
            for (int i = 0; i < 6; ++i) {
                p.y += bar.drag;
                Frame([&] { feeder.PointerMove(p); });
            }
            Frame([&] { feeder.PointerUp(p); });
            Run(0.1f);
        }
        ASSERT_NE(tile, nullptr) << "no tile under the bar after panning";
        BoardStatics::SeledCount = 0;
        board->TestFields().SelCycle.SeledCount = 0;
        board->TestFields().SelCycle.SeledName0.clear();
        Tap(tile);
        Run(0.1f);
        EXPECT_EQ(BoardStatics::SeledCount, 0) << tile->name() << " picked through the bar";
        EXPECT_TRUE(board->view().SelCycle.SeledName0.empty());
    }
    // Where nothing covers it, the same kind of tap picks.
    const PlayScript::ScreenBand band = play->BoardBand();
    GameObject* open = TileSeenIn(Rect{Vec2(0, band.bottom), Vec2(engine.screenSize.x, band.top - band.bottom)});
    ASSERT_NE(open, nullptr);
    Tap(open);
    EXPECT_EQ(board->view().SelCycle.SeledName0, open->name());
}

TEST_F(CoveredTapsTest, AnEndPanelTakesTheTapsOnItsShade) {
    StartGame(1, 3);
    PlayStatus::DefMaxRunTime = play->view().CurrentRunTime + 0.5f;
    ASSERT_TRUE(RunUntil([&] { return play->view().RunStep == 20002; }, 4));
    ASSERT_TRUE(Shown(HudPath::OverPanel));
    Run(0.6f);  // past the screen's button lock-out
    // The board stays under the time-up panel: its tiles pick nothing.
    GameObject* tile = TileSeenIn(Rect{Vec2(0), engine.screenSize});
    ASSERT_NE(tile, nullptr);
    Tap(tile);
    Run(0.1f);
    EXPECT_EQ(BoardStatics::SeledCount, 0);
    // Nor do the HUD's buttons under the shade: Home, Hint, Reshuffle.
    for (const char* path : {HudPath::PbHome, HudPath::PbHint, HudPath::PbReshuffle}) {
        SCOPED_TRACE(path);
        TapPath(path);
        Run(0.6f);
        EXPECT_EQ(engine.activeSceneName(), SceneName::MainGame);
        EXPECT_TRUE(engine.pendingSceneName().empty());
        EXPECT_TRUE(Shown(HudPath::OverPanel));
    }
    EXPECT_EQ(PlayStatus::HintCount, 5);
    EXPECT_EQ(PlayStatus::ReshuffleCount, 3);
    // The panel's own buttons work.
    TapPath(HudPath::OverPbExit);
    Frame();
    EXPECT_EQ(engine.activeSceneName(), SceneName::Menu);
}

}  // namespace
}  // namespace twinpath
