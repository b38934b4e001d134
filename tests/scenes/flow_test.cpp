// Whole journeys through the game, from the title picture to a game and back,
// pressed the way a player presses: pointer down and up on a button's
// rectangle, taps on the cubes through the camera, full-screen ads closed
// by their close button.

#include <gtest/gtest.h>

#include <array>
#include <ctime>
#include <functional>
#include <memory>

#include "ads/AdOverlay.h"
#include "ads/AdService.h"
#include "board/MakeCube.h"
#include "engine/Engine.h"
#include "menus/RankRecord.h"
#include "play/PlayScript.h"
#include "resources/AssetManifest.h"
#include "scenes/Scenes.h"
#include "state/CrossSceneState.h"
#include "state/GameNames.h"
#include "state/StoreKeys.h"
#include "state/TopTenTable.h"
#include "tests/support/GameEngine.h"
#include "tests/support/Need.h"
#include "tests/support/LocalDay.h"

namespace twinpath {
namespace {

class FlowTest : public ::testing::Test {
protected:
    void SetUp() override {
        PrepareGameEngine(engine, log);
        ads::AdServiceSettings settings;
        settings.loadDelay = 0.1;
        service = std::make_unique<ads::AdService>(engine, ads::AdConfig{}, settings);
        engine.LoadSceneNow(SceneName::Start);
    }
    void TearDown() override {
        service.reset();
        ResetCrossSceneState();
    }

    void Frame() {
        feeder.BeginFrame();
        if (releasePending_) {
            feeder.PointerUp(releaseAt_);
            releasePending_ = false;
        } else if (pressPending_) {
            feeder.PointerMove(pressAt_);
            feeder.PointerDown(pressAt_);
            pressPending_ = false;
            releasePending_ = true;
            releaseAt_ = pressAt_;
        }
        engine.Frame(kStep);
        service->WaitIdle();
    }

    bool Active(const std::string& path) {
        GameObject* o = engine.scene().Find(path);
        return o && o->activeInHierarchy();
    }

    // A press and release on the button's rectangle, then a moment for the
    // screen's button lock-out, as a player's next press comes; false when
    // the button is not on screen.
    bool Press(const std::string& path) {
        GameObject* o = engine.scene().Find(path);
        if (!o || !o->activeInHierarchy() || !o->GetComponent<RectTransform>()) return false;
        TapAt(Need<RectTransform>(o).ScreenRect().center());
        const long loads = engine.sceneLoads();
        RunUntil([&] { return engine.sceneLoads() != loads; }, 0.6f);
        return true;
    }
    void TapAt(Vec2 p) {
        pressAt_ = p;
        pressPending_ = true;
        Frame();
        Frame();
    }

    // Frames until `done` holds, closing full-screen ads on the way.
    bool RunUntil(const std::function<bool()>& done, float seconds) {
        for (float t = 0; t < seconds; t += kStep) {
            if (done()) return true;
            if (Active(ads::AdOverlay::FullScreenClosePath)) Press(ads::AdOverlay::FullScreenClosePath);
            Frame();
        }
        return done();
    }
    // The scene is up and its button lock-out has run out, as a player's
    // first look takes a moment.
    bool ReachScene(const std::string& name) {
        const bool reached =
            RunUntil([&] { return engine.activeSceneName() == name && engine.pendingSceneName().empty(); }, 5);
        RunUntil([] { return false; }, 1.0f);
        return reached && engine.activeSceneName() == name;
    }

    PlayScript* Play() {
        GameObject* o = engine.scene().Find(ObjectPath::PlayScript);
        return o ? o->GetComponent<PlayScript>() : nullptr;
    }
    MakeCube* Board() {
        GameObject* o = engine.scene().Find(ObjectPath::Scripts);
        return o ? o->GetComponent<MakeCube>() : nullptr;
    }
    bool AnyEndPanel() {
        return Active(HudPath::FinalPanel) || Active(HudPath::Final9Panel) || Active(HudPath::OverPanel);
    }

    // Taps the pairs the board remembers until an end panel shows. A tile
    // out of sight on a large board is brought in with the wheel first.
    bool WinBoard() {
        for (int move = 0; move < 400; ++move) {
            const bool ready = RunUntil(
                [&] {
                    MakeCube* b = Board();
                    return AnyEndPanel() || (Play() && Play()->view().StartRunFlag && b->view().BusyTime <= 0 && b->view().RepTime <= 0 &&
                                             PlayStatus::enPairAmounmt > 0);
                },
                10);
            if (!ready) return false;
            if (AnyEndPanel()) return true;
            MakeCube& b = *Board();
            const int cells[2][2] = {{b.view().enPairHitX1, b.view().enPairHitY1}, {b.view().enPairHitX2, b.view().enPairHitY2}};
            for (const auto& c : cells) {
                Camera* cam = engine.mainCamera();
                Vec3 p = cam->WorldToScreenPoint(b.view().Cells[c[0]][c[1]].Cobj->position());
                while ((p.y < 0.11f * engine.screenSize.y || p.y > 0.9f * engine.screenSize.y ||
                        p.x < 0.02f * engine.screenSize.x || p.x > 0.98f * engine.screenSize.x) &&
                       cam->fieldOfView < 129.0f) {
                    feeder.BeginFrame();
                    feeder.Wheel(-1.0f);
                    engine.Frame(kStep);
                    p = cam->WorldToScreenPoint(b.view().Cells[c[0]][c[1]].Cobj->position());
                }
                TapAt(Vec2(p.x, p.y));
                RunUntil([] { return false; }, 0.1f);
            }
        }
        return false;
    }

    std::string Text(const std::string& path) {
        GameObject* o = engine.scene().Find(path);
        auto* t = o ? o->GetComponent<twinpath::Text>() : nullptr;
        return t ? t->text : "<none>";
    }
    bool Logged(const std::string& line) {
        for (const std::string& l : log.Lines())
            if (l == line) return true;
        return false;
    }

    static constexpr float kStep = 1.0f / 60;
    Log log;
    MemoryStore store;
    Engine engine{log, store, 11};
    InputFeeder feeder{engine.input};
    std::unique_ptr<ads::AdService> service;
    bool pressPending_ = false, releasePending_ = false;
    Vec2 pressAt_{0}, releaseAt_{0};
};

TEST_F(FlowTest, RelaxFirstLevelWonThenTheNextLevelThenTheMenu) {
    ASSERT_TRUE(ReachScene(SceneName::Menu));
    ASSERT_TRUE(Press(MenuPath::PbRelex));
    ASSERT_TRUE(ReachScene(SceneName::Level));
    ASSERT_TRUE(Press(std::string(LevelPath::Cells) + "/Cell0"));
    ASSERT_TRUE(ReachScene(SceneName::MainGameR));
    ASSERT_TRUE(WinBoard());
    EXPECT_TRUE(Active(HudPath::Final9Panel));
    EXPECT_EQ(store.GetInt(StoreKeys::RunMaxLevel(2, 0)), 1);
    EXPECT_GE(store.GetInt(StoreKeys::RecordScore("L0", 0)), 5);
    EXPECT_EQ(store.GetInt(StoreKeys::SelLevelPicked(2, 0)), 0);

    const long loads = engine.sceneLoads();
    ASSERT_TRUE(RunUntil([&] { return Press(HudPath::Final9PbNext); }, 2));
    ASSERT_TRUE(RunUntil([&] { return engine.sceneLoads() > loads; }, 2));
    EXPECT_EQ(engine.activeSceneName(), SceneName::MainGameR);
    EXPECT_EQ(SelectionState::SelLevel, 1);
    ASSERT_TRUE(RunUntil([&] { return Play() && Play()->view().StartRunFlag; }, 6));
    EXPECT_EQ(Text(HudPath::LevelText), "L:2");
    ASSERT_TRUE(Press(HudPath::PbHome));
    EXPECT_TRUE(ReachScene(SceneName::Menu));
}

TEST_F(FlowTest, ChallengeLockedCellRefusedOpenLevelTimesOutStoresNothing) {
    ASSERT_TRUE(ReachScene(SceneName::Menu));
    ASSERT_TRUE(Press(MenuPath::PbChallenge));
    ASSERT_TRUE(RunUntil([&] { return Press(std::string(MenuPath::SubChallMenu) + "/PbLevel1"); }, 2));
    ASSERT_TRUE(ReachScene(SceneName::Level));
    // A fresh store opens the first level of the second set only.
    ASSERT_TRUE(RunUntil([&] { return Press(std::string(LevelPath::Cells) + "/Cell1"); }, 2));
    RunUntil([] { return false; }, 0.5f);
    EXPECT_TRUE(Logged("sel locked!"));
    EXPECT_EQ(engine.activeSceneName(), SceneName::Level);
    ASSERT_TRUE(RunUntil([&] { return Press(std::string(LevelPath::Cells) + "/Cell0"); }, 2));
    ASSERT_TRUE(ReachScene(SceneName::MainGame));
    EXPECT_EQ(SelectionState::SelChallDiff, 1);
    // Nobody plays: the clock runs out.
    ASSERT_TRUE(RunUntil([&] { return Active(HudPath::OverPanel); }, PlayStatus::DefMaxRunTime + 10));
    EXPECT_TRUE(Logged("GameOverType 99 "));
    EXPECT_EQ(store.GetInt(StoreKeys::RunMaxLevel(1, 1)), 0);
    EXPECT_EQ(store.GetInt(StoreKeys::RecordScore("C1", 0)), 0);
    EXPECT_EQ(store.GetInt(StoreKeys::RecordAllCount), 0);
    ASSERT_TRUE(RunUntil([&] { return Press(HudPath::OverPbExit); }, 2));
    EXPECT_TRUE(ReachScene(SceneName::Menu));
}

// A classic Easy win and a modern Hard win, each from the menu: each lands
// in its own top-ten table, and the records panel shows each on its page.
TEST_F(FlowTest, ClassicAndModernWinsShowOnTheirOwnRecordsPages) {
    // The record carries the engine's day, not the machine's.
    engine.fixedNow = LocalNoon(2031, 7, 14);
    ASSERT_TRUE(ReachScene(SceneName::Menu));
    ASSERT_TRUE(Press(MenuPath::PbClassic));
    ASSERT_TRUE(RunUntil([&] { return Press(std::string(MenuPath::SubMenu4) + "/PbEasy"); }, 2));
    ASSERT_TRUE(ReachScene(SceneName::MainGame));
    EXPECT_FALSE(SelectionState::SelModern);
    ASSERT_TRUE(WinBoard());
    ASSERT_TRUE(Active(HudPath::FinalPanel));
    const float classic = store.GetFloat(StoreKeys::RecordTime("", 0));
    ASSERT_GE(classic, 5.0f);
    ASSERT_TRUE(RunUntil([&] { return Press(HudPath::FinalPbExit); }, 2));

    ASSERT_TRUE(ReachScene(SceneName::Menu));
    ASSERT_TRUE(Press(MenuPath::PbModern));
    ASSERT_TRUE(RunUntil([&] { return Press(std::string(MenuPath::SubMenu3) + "/PbHard"); }, 2));
    ASSERT_TRUE(ReachScene(SceneName::MainGame));
    EXPECT_TRUE(SelectionState::SelModern);
    ASSERT_TRUE(WinBoard());
    ASSERT_TRUE(Active(HudPath::FinalPanel));
    const float modern = store.GetFloat(StoreKeys::RecordTime("M", 2));
    ASSERT_GE(modern, 5.0f);

    // Each win in its own table, and nowhere else.
    const std::array<float, 10> none{};
    auto withOnly = [](float t) {
        std::array<float, 10> a{};
        a[0] = t;
        return a;
    };
    for (int d = 0; d < 4; ++d) {
        EXPECT_EQ(TopTenTable::ReadTimes(store, d), d == 0 ? withOnly(classic) : none) << d;
        EXPECT_EQ(TopTenTable::ReadTimes(store, d, true), d == 2 ? withOnly(modern) : none) << d;
    }

    ASSERT_TRUE(RunUntil([&] { return Press(HudPath::FinalPbExit); }, 2));
    ASSERT_TRUE(ReachScene(SceneName::Menu));
    ASSERT_TRUE(RunUntil([&] { return Press(MenuPath::PbRecords); }, 2));
    RunUntil([] { return false; }, 0.5f);
    const std::string panel = MenuPath::RecordPanel;
    // The panel opens on the page of the game just played.
    EXPECT_EQ(Text(panel + "/LevelText"), "Modern Hard");
    EXPECT_EQ(Text(panel + "/RecRow0/Value"), PlayScript::FormatClock(modern));
    EXPECT_EQ(Text(panel + "/RecRow0/Date"), "2031-07-14");
    EXPECT_EQ(Text(panel + "/RecRow1/Value"), "");
    EXPECT_EQ(Text(panel + "/EmptyText"), "");
    // On round: Modern Expert, then the classic pages.
    auto nextPage = [&] { RunUntil([] { return false; }, RankRecord::DefShowTime); };
    nextPage();
    EXPECT_EQ(Text(panel + "/LevelText"), "Modern Expert");
    EXPECT_EQ(Text(panel + "/EmptyText"), "No times yet");
    nextPage();
    EXPECT_EQ(Text(panel + "/LevelText"), "Easy");
    EXPECT_EQ(Text(panel + "/RecRow0/Value"), PlayScript::FormatClock(classic));
    EXPECT_EQ(Text(panel + "/RecRow0/Date"), "2031-07-14");
    EXPECT_EQ(Text(panel + "/RecRow1/Value"), "");
    EXPECT_EQ(Text(panel + "/EmptyText"), "");
    nextPage();
    nextPage();
    EXPECT_EQ(Text(panel + "/LevelText"), "Hard");
    EXPECT_EQ(Text(panel + "/RecRow0/Value"), "");
    EXPECT_EQ(Text(panel + "/EmptyText"), "No times yet");
}

}  // namespace
}  // namespace twinpath
