// The game played with the keyboard alone, through the real input path:
// keys by name into the input state, the engine's button focus on every
// screen and the board's cursor in the game.

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <queue>
#include <string>
#include <vector>

#include "ads/AdOverlay.h"
#include "ads/AdService.h"
#include "board/MakeCube.h"
#include "engine/Engine.h"
#include "play/BoardCursor.h"
#include "play/PlayScript.h"
#include "state/CrossSceneState.h"
#include "state/GameNames.h"
#include "state/StoreKeys.h"
#include "tests/support/GameEngine.h"
#include "tests/support/Need.h"

namespace twinpath {
namespace {

class KeyboardPlayTest : public ::testing::Test {
protected:
    void SetUp() override {
        PrepareGameEngine(engine, log);
        service = std::make_unique<ads::AdService>(engine, ads::AdConfig{}, ads::AdServiceSettings{});
        engine.LoadSceneNow(SceneName::Start);
    }
    void TearDown() override {
        service.reset();
        ResetCrossSceneState();
    }

    void Frame() {
        feeder.BeginFrame();
        engine.Frame(kStep);
        service->WaitIdle();
    }
    void Frames(float seconds) {
        for (float t = 0; t < seconds; t += kStep) Frame();
    }
    // One key in one frame, then a moment, as a player's next key comes.
    void Key(const std::string& name, float after = 0.05f) {
        feeder.BeginFrame();
        feeder.Key(name);
        engine.Frame(kStep);
        service->WaitIdle();
        Frames(after);
    }

    bool Active(const std::string& path) {
        GameObject* o = engine.scene().Find(path);
        return o && o->activeInHierarchy();
    }
    std::string Focused() {
        Button* b = engine.uiFocus.focused();
        return b ? b->gameObject()->Path() : "";
    }
    // Presses `key` until the focus is on `path`.
    bool FocusOn(const std::string& path, const std::string& key) {
        for (int i = 0; i < 30; ++i) {
            if (Focused() == path) return true;
            Key(key);
        }
        return Focused() == path;
    }
    // Focuses the button and presses it with Return, then waits out the
    // screen's button lock-out.
    bool PressWithKeys(const std::string& path, const std::string& key = "Down") {
        if (!FocusOn(path, key)) return false;
        Key("Return", 0.6f);
        return true;
    }

    // Frames until `done` holds, closing full-screen ads with the keys.
    bool RunUntil(const std::function<bool()>& done, float seconds) {
        for (float t = 0; t < seconds; t += kStep) {
            if (done()) return true;
            if (Active(ads::AdOverlay::FullScreenClosePath) && FocusOn(ads::AdOverlay::FullScreenClosePath, "Tab"))
                Key("Return");
            Frame();
        }
        return done();
    }
    bool ReachScene(const std::string& name) {
        const bool reached =
            RunUntil([&] { return engine.activeSceneName() == name && engine.pendingSceneName().empty(); }, 8);
        RunUntil([] { return false; }, 1.0f);
        return reached && engine.activeSceneName() == name;
    }

    PlayScript* Play() {
        GameObject* o = engine.scene().Find(ObjectPath::PlayScript);
        return o ? o->GetComponent<PlayScript>() : nullptr;
    }
    BoardCursor* Cursor() {
        GameObject* o = engine.scene().Find(ObjectPath::PlayScript);
        return o ? o->GetComponent<BoardCursor>() : nullptr;
    }
    MakeCube* Board() {
        GameObject* o = engine.scene().Find(ObjectPath::Scripts);
        return o ? o->GetComponent<MakeCube>() : nullptr;
    }
    bool AnyEndPanel() {
        return Active(HudPath::FinalPanel) || Active(HudPath::Final9Panel) || Active(HudPath::OverPanel);
    }

    // The arrows a player presses to walk the cursor to `to`, planned on
    // the cursor's own steps (which arrow goes which way on the grid
    // follows the board's layout).
    std::vector<std::string> Route(CubeCell from, CubeCell to) {
        MakeCube& b = *Board();
        const BoardGrid& grid = b.Grid();
        const int sx = b.CaleLocPointX(1) > b.CaleLocPointX(0) ? 1 : -1;
        const int sy = b.CaleLocPointY(1) > b.CaleLocPointY(0) ? 1 : -1;
        const std::pair<const char*, std::pair<int, int>> arrows[] = {
            {"Right", {sx, 0}}, {"Left", {-sx, 0}}, {"Up", {0, sy}}, {"Down", {0, -sy}}};
        auto key = [](CubeCell c) { return c.x * 100 + c.y; };
        std::map<int, std::pair<int, std::string>> came;  // cell -> (previous cell, arrow)
        std::queue<CubeCell> open;
        open.push(from);
        came[key(from)] = {-1, ""};
        while (!open.empty()) {
            const CubeCell c = open.front();
            open.pop();
            if (c.x == to.x && c.y == to.y) break;
            for (const auto& [name, d] : arrows)
                if (const std::optional<CubeCell> n = NextTileCell(grid, c, d.first, d.second); n && !came.count(key(*n))) {
                    came[key(*n)] = {key(c), name};
                    open.push(*n);
                }
        }
        std::vector<std::string> route;
        if (!came.count(key(to))) return route;
        for (int at = key(to); came[at].first >= 0; at = came[at].first) route.insert(route.begin(), came[at].second);
        return route;
    }
    bool WalkCursorTo(CubeCell to) {
        BoardCursor& cursor = *Cursor();
        if (!cursor.shown() || !cursor.cell()) return false;
        for (const std::string& arrow : Route(*cursor.cell(), to)) Key(arrow, 0);
        return cursor.cell() && cursor.cell()->x == to.x && cursor.cell()->y == to.y;
    }

    // The pairs the board's pair finder names, walked to and picked with
    // Return, until an end panel shows.
    bool ClearBoardWithKeys() {
        for (int move = 0; move < 400; ++move) {
            const bool ready = RunUntil(
                [&] {
                    MakeCube* b = Board();
                    return AnyEndPanel() || (Play() && Play()->view().StartRunFlag && b->view().BusyTime <= 0 &&
                                             b->view().RepTime <= 0 && PlayStatus::enPairAmounmt > 0);
                },
                10);
            if (!ready) return false;
            if (AnyEndPanel()) return true;
            const MakeCube& b = *Board();
            const CubeCell pair[2] = {{b.view().enPairHitX1, b.view().enPairHitY1}, {b.view().enPairHitX2, b.view().enPairHitY2}};
            for (const CubeCell& c : pair) {
                if (!WalkCursorTo(c)) {
                    ADD_FAILURE() << "the cursor did not reach " << c.x << "," << c.y;
                    return false;
                }
                Key("Return", 0.1f);
            }
        }
        return false;
    }

    static constexpr float kStep = 1.0f / 60;
    Log log;
    MemoryStore store;
    Engine engine{log, store, 11};
    InputFeeder feeder{engine.input};
    std::unique_ptr<ads::AdService> service;
};

TEST_F(KeyboardPlayTest, AWholeEasyGameFromTheMenuWithKeysAlone) {
    ASSERT_TRUE(ReachScene(SceneName::Menu));
    // Nothing shows before a key.
    EXPECT_EQ(engine.uiFocus.focused(), nullptr);
    ASSERT_TRUE(PressWithKeys(MenuPath::PbClassic));
    ASSERT_TRUE(Active(MenuPath::SubMenu4)) << "Return pressed the focused Classic";
    ASSERT_TRUE(PressWithKeys(std::string(MenuPath::SubMenu4) + "/PbEasy"));
    ASSERT_TRUE(ReachScene(SceneName::MainGame));
    EXPECT_EQ(SelectionState::SelLevel, 0);
    EXPECT_FALSE(SelectionState::SelModern);
    // During the opening flight the keys reach no button of the bars.
    ASSERT_TRUE(RunUntil([&] { return !engine.paused(); }, 10));
    ASSERT_FALSE(Play()->view().StartRunFlag) << "the opening flight is over before the test looks";
    Key("Down");
    EXPECT_EQ(engine.uiFocus.focused(), nullptr);
    Key("Return");
    EXPECT_TRUE(engine.pendingSceneName().empty());
    ASSERT_TRUE(RunUntil([&] { return Play() && Play()->view().StartRunFlag; }, 10));

    // The first arrow shows the cursor on a tile; a click hides it and the
    // next arrow brings it back where it was.
    BoardCursor& cursor = *Cursor();
    EXPECT_FALSE(cursor.shown());
    Key("Right");
    ASSERT_TRUE(cursor.shown());
    ASSERT_TRUE(cursor.cell());
    ASSERT_NE(cursor.marker(), nullptr);
    EXPECT_TRUE(cursor.marker()->activeInHierarchy());
    const CubeCell shownAt = *cursor.cell();
    EXPECT_TRUE(IsTileIdx(Board()->view().Cells[shownAt.x][shownAt.y].Idx));
    const Vec2 bar = Need<RectTransform>(engine.scene().Find(HudPath::TopImage)).ScreenRect().center();
    feeder.BeginFrame();
    feeder.PointerMove(bar);
    feeder.PointerDown(bar);
    engine.Frame(kStep);
    feeder.BeginFrame();
    feeder.PointerUp(bar);
    engine.Frame(kStep);
    EXPECT_FALSE(cursor.shown());
    EXPECT_FALSE(cursor.marker()->activeInHierarchy());
    // Return with no cursor picks nothing.
    Key("Return");
    EXPECT_EQ(Board()->view().SelCycle.SeledCount, 0);
    Key("Left");
    ASSERT_TRUE(cursor.shown());
    EXPECT_EQ(cursor.cell()->x, shownAt.x);
    EXPECT_EQ(cursor.cell()->y, shownAt.y);

    // H and S are the hint and reshuffle buttons.
    const int hints = PlayStatus::HintCount, reshuffles = PlayStatus::ReshuffleCount;
    // The board takes no reshuffle in the second after a hint.
    Key("H", 1.1f);
    EXPECT_EQ(PlayStatus::HintCount, hints - 1);
    Key("S", 0.6f);
    EXPECT_EQ(PlayStatus::ReshuffleCount, reshuffles - 1);

    ASSERT_TRUE(ClearBoardWithKeys());
    ASSERT_TRUE(Active(HudPath::FinalPanel));
    EXPECT_EQ(PlayStatus::CardAmount, 0);
    EXPECT_GE(store.GetFloat(StoreKeys::RecordTime("", 0)), 5.0f);
    EXPECT_FALSE(cursor.marker()->activeInHierarchy()) << "the cursor leaves with the game";

    // The end panel's buttons take the focus, and Return leaves.
    RunUntil([] { return false; }, 1.0f);
    ASSERT_TRUE(FocusOn(HudPath::FinalPbExit, "Right"));
    Key("Return");
    EXPECT_TRUE(ReachScene(SceneName::Menu));
}

TEST_F(KeyboardPlayTest, FocusWalksTheMenuAndTheHelpHasAKeysPage) {
    ASSERT_TRUE(ReachScene(SceneName::Menu));
    Key("Tab");
    const std::string first = Focused();
    ASSERT_FALSE(first.empty());
    GameObject* ring = engine.scene().Find(first + "/" + UiFocus::RingName);
    ASSERT_NE(ring, nullptr);
    EXPECT_TRUE(ring->activeInHierarchy());
    // Tab goes round every reachable button and back; Shift+Tab goes back.
    const std::size_t count = engine.uiFocus.Reachable().size();
    ASSERT_GE(count, 10u);
    std::vector<std::string> seen{first};
    for (std::size_t i = 1; i < count; ++i) {
        Key("Tab");
        seen.push_back(Focused());
    }
    Key("Tab");
    EXPECT_EQ(Focused(), first);
    Key("Shift+Tab");
    EXPECT_EQ(Focused(), seen.back());
    // The arrows go by the screen: from Relax, Down reaches Challenge.
    ASSERT_TRUE(FocusOn(MenuPath::PbRelex, "Tab"));
    Key("Down");
    EXPECT_EQ(Focused(), MenuPath::PbChallenge);
    Key("Up");
    EXPECT_EQ(Focused(), MenuPath::PbRelex);

    // A click hides the focus; the sub-menu is untouched by the keys meanwhile.
    const Vec2 p(5, engine.screenSize.y - 5);
    feeder.BeginFrame();
    feeder.PointerDown(p);
    engine.Frame(kStep);
    feeder.BeginFrame();
    feeder.PointerUp(p);
    engine.Frame(kStep);
    EXPECT_EQ(engine.uiFocus.focused(), nullptr);
    EXPECT_FALSE(ring->activeInHierarchy());
    Frames(0.8f);

    // The help: the rules first, the keys page next, then closed.
    ASSERT_TRUE(PressWithKeys(MenuPath::PbHelp, "Tab"));
    ASSERT_TRUE(Active(MenuPath::HelpObject));
    auto picture = [&] { return Need<Image>(engine.scene().Find(MenuPath::HelpObject)).sprite->path; };
    EXPECT_EQ(picture(), "Menu/help");
    // The keys are the help's own: the focus stays off the buttons under it.
    EXPECT_EQ(engine.uiFocus.focused(), nullptr);
    Key("Return", 0.3f);
    EXPECT_EQ(picture(), "Menu/help_keys");
    Key("Left", 0.3f);
    EXPECT_EQ(picture(), "Menu/help");
    Key("Right", 0.3f);
    EXPECT_EQ(picture(), "Menu/help_keys");
    Key("Return", 0.8f);
    EXPECT_FALSE(Active(MenuPath::HelpObject));
    // Opened again, it starts on the rules.
    ASSERT_TRUE(PressWithKeys(MenuPath::PbHelp, "Tab"));
    EXPECT_EQ(picture(), "Menu/help");
    Key("Escape", 0.8f);
    EXPECT_FALSE(Active(MenuPath::HelpObject));
    EXPECT_EQ(engine.activeSceneName(), SceneName::Menu);
}

}  // namespace
}  // namespace twinpath
