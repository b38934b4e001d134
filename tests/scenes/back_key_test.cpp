// Back (Escape, a phone's back key) on every screen does what a phone's
// Back does: it closes what is open over a page, leaves a screen for the
// menu, and quits only from the menu's main page. Nothing is lost on the way.

#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "engine/Engine.h"
#include "menus/RankRecord.h"
#include "play/PlayScript.h"
#include "resources/AssetManifest.h"
#include "scenes/Scenes.h"
#include "state/CrossSceneState.h"
#include "state/GameNames.h"
#include "state/StoreKeys.h"
#include "tests/support/GameEngine.h"
#include "tests/support/Need.h"

namespace twinpath {
namespace {

// A store whose disk can be held (as another program holding the file
// would): changes wait, in order, and land once it lets go.
class HeldStore : public MemoryStore {
public:
    // While held, the change is only queued. Reads are not overridden, so they keep giving the old
    // values until the queue is committed.
    void Commit(StoreChange change) override {
        if (held)
            waiting.push_back(std::move(change));
        else
            MemoryStore::Commit(std::move(change));
    }
    // Clearing held lands nothing by itself: the waiting changes go through on the first Service
    // call after it.
    void Service() override {
        if (held) return;
        for (auto& change : waiting) MemoryStore::Commit(std::move(change));
        // Without this, the next Service would commit the same changes again and waitingChanges
        // would never return to zero.
        waiting.clear();
    }
    std::size_t waitingChanges() const override { return waiting.size(); }
    bool held = false;
    std::vector<StoreChange> waiting;
};

// Drives a whole engine frame by frame with fed input. A test brings up a screen with Open or
// StartGame, feeds keys or taps through Frame, then looks at the scene, the store and the engine's
// quit request.
class BackKeyTest : public ::testing::Test {
protected:
    static constexpr float kStep = 1.0f / 60;

    void SetUp() override { PrepareGameEngine(engine, log); }
    // The selection and play state are statics, so they outlive the fixture and would leak into
    // the next test.
    void TearDown() override { ResetCrossSceneState(); }

    // One engine step. The feed runs after BeginFrame and before engine.Frame, so its input
    // belongs to exactly this frame; with no argument the frame has no new input.
    void Frame(const std::function<void()>& feed = [] {}) {
        feeder.BeginFrame();
        feed();
        engine.Frame(kStep);
    }
    void Run(float seconds) {
        // The small slack keeps float rounding from adding a frame: Run(0.1f) steps at 0, 1/60 and
        // so on to 5/60, six frames, and stops near 6/60.
        for (float t = 0; t < seconds - 1e-4f; t += kStep) Frame();
    }
    // Tests the condition before each frame, so one that already holds costs no frame, and once
    // more after the last frame.
    bool RunUntil(const std::function<bool()>& done, float seconds) {
        for (float t = 0; t < seconds; t += kStep) {
            if (done()) return true;
            Frame();
        }
        return done();
    }
    void Open(const std::string& scene) {
        engine.LoadSceneNow(scene);
        Run(1.0f);  // past the screen's lock-out
    }
    // Presses and releases at the centre of the object's rectangle, in two separate frames, then
    // waits 0.8 s. A failed ASSERT returns from this helper only, not from its caller.
    void Tap(const std::string& path) {
        GameObject* o = engine.scene().Find(path);
        ASSERT_TRUE(o && o->GetComponent<RectTransform>()) << path;
        const Vec2 p = Need<RectTransform>(o).ScreenRect().center();
        Frame([&] {
            feeder.PointerMove(p);
            feeder.PointerDown(p);
        });
        Frame([&] { feeder.PointerUp(p); });
        Run(0.8f);
    }
    bool Shown(const std::string& path) {
        GameObject* o = engine.scene().Find(path);
        return o && o->activeInHierarchy();
    }
    PlayScript* Play() {
        GameObject* o = engine.scene().Find(ObjectPath::PlayScript);
        return o ? o->GetComponent<PlayScript>() : nullptr;
    }
    // Mode 2 plays in its own scene, the other modes share MainGame. Returns only once the run has
    // started, so it can't be used to test the opening.
    void StartGame(int mode, int level) {
        SelectionState::SelChallenge = mode;
        SelectionState::SelLevel = level;
        engine.LoadSceneNow(mode == 2 ? SceneName::MainGameR : SceneName::MainGame);
        ASSERT_TRUE(RunUntil([&] { return Play()->view().StartRunFlag; }, 6));
        Run(0.6f);
    }
    // The board's word that its last pair went: the controller's own win.
    void WinNow() {
        // The tests expect a recorded time of at least 5.0, so shortening this wait can break
        // them.
        Run(5.0f);  // a clock long enough to count
        PlayStatus::FinalFlag = true;
        Frame();
    }
    // Goes by the scale, not the active flag: a panel scaled to zero counts as closed even while
    // its object is active.
    bool RecordsPanelShown() {
        GameObject* o = engine.scene().Find(MenuPath::RecordPanel);
        return o && o->localScale.x > 0;
    }

    // Order matters: the engine is built on log and store, and the feeder on the engine's input,
    // so each must be declared after what it uses.
    Log log;
    HeldStore store;
    Engine engine{log, store, 7};
    InputFeeder feeder{engine.input};
};

TEST_F(BackKeyTest, BackOnEveryScreen) {
    struct Case {
        const char* screen;
        std::function<void()> arrange;
        std::function<void()> check;  // after Back and a moment
    };
    auto staysOnTheMainPage = [this] {
        EXPECT_EQ(engine.activeSceneName(), SceneName::Menu);
        // No scene load may be waiting either, or Back would have closed the panel and also left
        // the page.
        EXPECT_TRUE(engine.pendingSceneName().empty());
        EXPECT_TRUE(Shown(MenuPath::MainMenu));
        EXPECT_FALSE(engine.quitRequested());
    };
    // Weaker than the check above: it accepts any page of the menu, as long as the game did not
    // quit.
    auto inTheMenu = [this] {
        EXPECT_EQ(engine.activeSceneName(), SceneName::Menu);
        EXPECT_FALSE(engine.quitRequested());
    };
    const Case cases[] = {
        {"the help",
         [this] {
             Open(SceneName::Menu);
             Tap(MenuPath::PbHelp);
             ASSERT_TRUE(Shown(MenuPath::HelpObject));
         },
         [&] {
             EXPECT_FALSE(Shown(MenuPath::HelpObject));
             staysOnTheMainPage();
         }},
        {"the records panel",
         [this] {
             Open(SceneName::Menu);
             Tap(MenuPath::PbRecords);
             ASSERT_TRUE(RecordsPanelShown());
         },
         [&] {
             EXPECT_FALSE(RecordsPanelShown());
             staysOnTheMainPage();
         }},
        {"the difficulty choice",
         [this] {
             Open(SceneName::Menu);
             Tap(MenuPath::PbClassic);
             ASSERT_TRUE(Shown(MenuPath::SubMenu4));
         },
         [&] {
             EXPECT_FALSE(Shown(MenuPath::SubMenu4));
             staysOnTheMainPage();
         }},
        {"the modern difficulty choice",
         [this] {
             Open(SceneName::Menu);
             Tap(MenuPath::PbModern);
             ASSERT_TRUE(Shown(MenuPath::SubMenu3));
         },
         [&] {
             EXPECT_FALSE(Shown(MenuPath::SubMenu3));
             staysOnTheMainPage();
         }},
        {"the challenge choice",
         [this] {
             Open(SceneName::Menu);
             Tap(MenuPath::PbChallenge);
             ASSERT_TRUE(Shown(MenuPath::SubChallMenu));
         },
         [&] {
             EXPECT_FALSE(Shown(MenuPath::SubChallMenu));
             staysOnTheMainPage();
         }},
        {"the relax level picker",
         [this] {
             SelectionState::SelChallenge = 2;
             Open(SceneName::Level);
         },
         inTheMenu},
        {"the challenge level picker",
         [this] {
             SelectionState::SelChallenge = 1;
             Open(SceneName::Level);
         },
         inTheMenu},
        {"the opening of a game",
         [this] {
             SelectionState::SelChallenge = 0;
             SelectionState::SelLevel = 1;
             // Not StartGame, which would wait until the opening is over. Open runs just one
             // second, and Escape follows.
             Open(SceneName::MainGame);
         },
         [this] {
             EXPECT_TRUE(Shown(HudPath::PausePanel));
             EXPECT_TRUE(engine.paused());
         }},
        {"a game", [this] { StartGame(1, 5); },
         [this] {
             EXPECT_TRUE(Shown(HudPath::PausePanel));
             EXPECT_TRUE(Play()->view().PauseFlag);
         }},
        {"the pause panel",
         [this] {
             StartGame(2, 1);
             Frame([&] { feeder.Key("P"); });
             ASSERT_TRUE(Shown(HudPath::PausePanel));
         },
         [this] {
             EXPECT_FALSE(Shown(HudPath::PausePanel));
             EXPECT_FALSE(engine.paused());
             EXPECT_EQ(engine.activeSceneName(), SceneName::MainGameR);
         }},
        {"a win panel",
         [this] {
             StartGame(2, 0);
             WinNow();
             ASSERT_TRUE(RunUntil([&] { return Shown(HudPath::Final9Panel); }, 3));
         },
         [&] {
             inTheMenu();
             EXPECT_EQ(store.GetInt(StoreKeys::RunMaxLevel(2, 0)), 1);
         }},
        {"the second between a win and its panel",
         [this] {
             StartGame(0, 0);
             // No wait for the panel here: Escape goes in on the very next frame, and the record
             // must still be stored.
             WinNow();
         },
         [&] {
             inTheMenu();
             EXPECT_GE(store.GetFloat(StoreKeys::RecordTime("", 0)), 5.0f);
         }},
        {"the time-up panel",
         [this] {
             StartGame(1, 0);
             // Brings the time limit close instead of playing it out: with the clock at 0.6 the
             // limit becomes 0.8, well within the 3 s wait.
             PlayStatus::DefMaxRunTime = Play()->view().CurrentRunTime + 0.2f;
             ASSERT_TRUE(RunUntil([&] { return Shown(HudPath::OverPanel); }, 3));
         },
         inTheMenu},
        // Last: the engine keeps a quit request.
        {"the main page", [this] { Open(SceneName::Menu); }, [this] { EXPECT_TRUE(engine.quitRequested()); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.screen);
        // Must come before arrange, which sets the mode and level the case needs. The store is not
        // renewed, so wins from earlier cases stay in it.
        ResetCrossSceneState();
        c.arrange();
        Frame([&] { feeder.Key("Escape"); });
        Run(1.0f);
        c.check();
        // The next case starts afresh.
        engine.LoadSceneNow(SceneName::Menu);
        Run(0.1f);
    }
}

// A win that waits for the disk when the player goes back to the menu, and
// on through the menu, lands once the disk lets go.
TEST_F(BackKeyTest, AWinWaitingForTheDiskLandsAfterBack) {
    // Relax levels 1 and 2 in turn: each win opens the next level.
    for (int level : {0, 1}) {
        const bool onThePanel = level == 1;
        SCOPED_TRACE(onThePanel ? "Back on the win panel" : "Back in the second before it");
        ResetCrossSceneState();
        StartGame(2, level);
        // Held only after the game is running and before the win, so that the win's own changes
        // are the ones that wait.
        store.held = true;
        WinNow();
        if (onThePanel) {
            ASSERT_TRUE(RunUntil([&] { return Shown(HudPath::Final9Panel); }, 3));
        }
        // Proves the win really is queued; otherwise the checks below could pass without testing
        // the wait.
        ASSERT_GT(store.waitingChanges(), 0u);
        Frame([&] { feeder.Key("Escape"); });
        ASSERT_TRUE(RunUntil([&] { return engine.activeSceneName() == SceneName::Menu; }, 1));
        Run(1.0f);
        // Level 0 reads 0 here and 1 after the disk lets go; level 1 starts from that stored 1 and
        // ends at 2.
        EXPECT_EQ(store.GetInt(StoreKeys::RunMaxLevel(2, 0)), level);  // still waiting
        store.held = false;
        // Letting go needs some frames to take effect, since the queue is emptied in Service.
        Run(0.1f);
        EXPECT_EQ(store.waitingChanges(), 0u);
        EXPECT_EQ(store.GetInt(StoreKeys::RunMaxLevel(2, 0)), level + 1);
        EXPECT_GE(store.GetFloat(StoreKeys::RecordTime("L0", level)), 5.0f);
    }
}

}  // namespace
}  // namespace twinpath
