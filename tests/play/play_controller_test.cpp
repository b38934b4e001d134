// The life of one game: start timing, clock and penalty, the end rules,
// records and unlocks, sounds, the panel buttons, and the faults that lost
// or corrupted results.

#include <cfloat>
#include <cmath>

#include "tests/play/PlayFixture.h"
#include "state/StoreKeys.h"

namespace twinpath {
namespace {

class PlayControllerTest : public PlayFixture {
protected:
    float SecondsUntil(const std::function<bool()>& done, float maxSeconds) {
        int frames = 0;
        while (!done() && frames * kStep < maxSeconds) {
            Frame();
            ++frames;
        }
        return frames * kStep;
    }
    // Ends the running game as a cleared board would, between two frames.
    void ClearedByBoard() {
        PlayStatus::CardAmount = 0;
        PlayStatus::enPairAmounmt = 0;
        PlayStatus::FinalFlag = true;
    }
};

// Sets the play status's board-cleared flag in its own update, which runs
// after the game controller's in the same frame (it is created later).
class LateClear : public Behaviour {
public:
    bool armed = false;
    void Update() override {
        if (armed) PlayStatus::FinalFlag = true;
    }
};

TEST_F(PlayControllerTest, StartSoundsAfterThreeQuartersOfASecondAndTheClockWaitsForTheBoard) {
    LoadGame(0, 0);
    Frame();
    // A board that is ready at once.
    PlayStatus::ReadyRunFlag = true;
    const float sound = SecondsUntil([&] { return !audio.played.empty(); }, 3);
    // Timings hold to the frame: never early, at most a few frames late.
    EXPECT_GE(sound + kStep, 0.75f - 1e-4f);
    EXPECT_LE(sound + kStep, 0.75f + 3 * kStep);
    EXPECT_EQ(audio.played.front(), "play Sounds/audio_Start");
    const float clock = SecondsUntil([&] { return play->view().StartRunFlag; }, 3);
    EXPECT_GE(sound + clock + kStep, 0.75f + 0.7f - 1e-4f);
    EXPECT_LE(sound + clock + kStep, 0.75f + 0.7f + 5 * kStep);
    EXPECT_TRUE(log.Contains("Start"));

    // A board that never reports ready: the clock starts at 4.85 s.
    LoadGame(0, 0);
    Frame();
    board->TestFields().RunPathTime = 1000;
    const float late = SecondsUntil([&] { return play->view().StartRunFlag; }, 10);
    EXPECT_GE(late + kStep, 4.85f - 1e-4f);
    EXPECT_LE(late + kStep, 4.85f + 5 * kStep);
    // The clock counts from its start, not from the scene's.
    EXPECT_LT(play->view().CurrentRunTime, 2 * kStep);
}

TEST_F(PlayControllerTest, WrongPickCostsThreeSecondsInTheChallengeOnly) {
    for (int mode : {1, 2}) {
        SCOPED_TRACE(mode);
        StartGame(mode, 3);
        // Two tiles with different faces, tapped one after the other.
        GameObject *a = nullptr, *b = nullptr;
        int faceA = -1;
        for (int y = 1; y < BoardStatics::DefMaxY && !b; ++y)
            for (int x = 1; x < BoardStatics::DefMaxX && !b; ++x) {
                const cCells& c = board->view().Cells[x][y];
                if (!IsTileIdx(c.Idx) || !c.Cobj) continue;
                if (!a) {
                    a = c.Cobj;
                    faceA = c.Type;
                } else if (c.Type != faceA) {
                    b = c.Cobj;
                }
            }
        ASSERT_TRUE(a && b);
        const float before = play->view().CurrentRunTime;
        Tap(a);
        Run(0.1f);
        Tap(b);
        Frame();
        EXPECT_EQ(board->view().SelCycle.SeledName0, b->name());  // the second pick became the first
        EXPECT_FLOAT_EQ(PlayStatus::CurrentErrorTime, mode == 1 ? 3.0f : 0.0f);
        EXPECT_NEAR(play->view().CurrentRunTime - before, (mode == 1 ? 3.0f : 0.0f) + 0.2f, 0.05f);
    }
}

TEST_F(PlayControllerTest, ChallengeCountUpTurnsTimeLeftIntoPointsAndRecordsTheLimit) {
    StartGame(1, 4);
    Run(6);
    PlayStatus::CurrentScore = 40;
    PlayStatus::DefMaxRunTime = play->view().CurrentRunTime + 37.5f;
    ClearedByBoard();
    ASSERT_TRUE(RunUntil([&] { return play->view().RunStep == 10201; }, 10));
    EXPECT_EQ(PlayStatus::CurrentScore, 40 + 370);
    EXPECT_FLOAT_EQ(play->view().CurrentRunTime, PlayStatus::DefMaxRunTime);
    EXPECT_FLOAT_EQ(store.GetFloat("RecordTimeC0_4"), PlayStatus::DefMaxRunTime);
    EXPECT_EQ(store.GetInt("RecordScoreC0_4"), 410);
    // The bar shows the time left running out during the count-up.
    EXPECT_FLOAT_EQ(engine.scene().Find(HudPath::ProgressBar)->localScale.x, 0.0f);
    EXPECT_EQ(TextAt(HudPath::Final9TimeText), "410");
    EXPECT_EQ(PlayScript::TimeBonus(0, 37.5f), 370);
    EXPECT_EQ(PlayScript::TimeBonus(10, 10), 0);
    EXPECT_EQ(PlayScript::TimeBonus(0, 10), 100);  // one chunk of exactly ten seconds
}

TEST_F(PlayControllerTest, RecordRules) {
    struct Case {
        const char* what;
        int storedScore;
        float storedTime;
        int score;
        float clock;
        bool writesScore, writesTime;
    };
    const Case cases[] = {
        {"first win", 0, 0, 30, 61, true, true},
        {"equal score rewrites, equal time does not", 30, 61, 30, 61, true, false},
        {"lower score and slower time", 50, 40, 30, 61, false, false},
        {"faster time", 50, 90, 30, 61, false, true},
        {"a stored time under 5 s is no record", 50, 4.5f, 30, 61, false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        store = RecordingStore();
        store.SetInt("RecordScoreL0_6", c.storedScore);
        store.SetFloat("RecordTimeL0_6", c.storedTime);
        store.SetInt("RecordCountL0_6", 2);
        store.writes.clear();
        LoadGame(2, 6);
        Frame();
        PlayStatus::CurrentScore = c.score;
        play->WriteRecord(play->view().SelLevel, c.clock);
        EXPECT_EQ(store.Wrote("RecordScoreL0_6"), c.writesScore);
        EXPECT_EQ(store.Wrote("RecordTimeL0_6"), c.writesTime);
        EXPECT_EQ(store.GetInt("RecordCountL0_6"), c.writesTime ? 3 : 2);
        EXPECT_EQ(store.GetInt(StoreKeys::RecordAllCount), 1);
        EXPECT_EQ(play->view().BestFormatted, std::to_string(std::max(c.score, c.storedScore)));
    }
    // Under 5 s nothing at all is stored.
    store.writes.clear();
    play->WriteRecord(play->view().SelLevel, 4.99f);
    EXPECT_TRUE(store.writes.empty());
}

// A damaged best time shows as no record, and the next win replaces it.
TEST_F(PlayControllerTest, DamagedBestTimeShowsAsNoRecordUntilAWinReplacesIt) {
    for (float damaged : {FLT_MAX, INFINITY, 1e20f}) {
        SCOPED_TRACE(damaged);
        store = RecordingStore();
        store.SetFloat("RecordTime_2", damaged);
        LoadGame(0, 2);
        Frame();
        EXPECT_EQ(play->view().BestFormatted, "");
        EXPECT_EQ(TextAt(HudPath::BestText), "");
        play->WriteRecord(play->view().SelLevel, 61.0f);
        EXPECT_FLOAT_EQ(store.GetFloat("RecordTime_2"), 61.0f);
        EXPECT_EQ(play->view().BestFormatted, "01:01");
    }
}

TEST_F(PlayControllerTest, QuickWinShowsThePanelAndStoresNothing) {
    StartGame(0, 1);
    Run(1);
    ClearedByBoard();
    ASSERT_TRUE(RunUntil([&] { return play->view().RunStep == 10201; }, 5));
    EXPECT_TRUE(Shown(HudPath::FinalPanel));
    EXPECT_FALSE(store.WroteAny("Record"));
    EXPECT_FALSE(log.Contains("RecordScore "));
}

TEST_F(PlayControllerTest, UnlockIsNeverLowered) {
    store.SetInt("RunMaxLevelC0", 3);
    LoadGame(1, 7);
    Frame();
    play->WriteRecord(7, 60);
    EXPECT_EQ(store.GetInt("RunMaxLevelC0"), 8);
    EXPECT_EQ(LevelPickerStatics::RunMaxLevel, 8);
    LoadGame(1, 2);
    Frame();
    play->WriteRecord(2, 60);
    EXPECT_EQ(store.GetInt("RunMaxLevelC0"), 8);
    EXPECT_EQ(LevelPickerStatics::RunMaxLevel, 8);
    // The difficulty mode unlocks nothing and keeps its own keys.
    LoadGame(0, 2, 0, true);
    Frame();
    play->WriteRecord(2, 60);
    EXPECT_TRUE(store.Wrote("RecordTimeM_2"));
    EXPECT_FALSE(store.WroteAny("RunMaxLevelL"));
}

// A difficulty-mode win enters the top ten of its own option only, in the
// same one change as its level records; other modes have no top ten.
TEST_F(PlayControllerTest, WinEntersTheTopTenOfItsOwnOptionInTheSameChange) {
    struct Case {
        const char* what;
        int mode, level;
        bool modern;
        std::string entered, untouched;
    };
    const Case cases[] = {
        {"classic Easy", 0, 0, false, "RecordTime0_0", "RecordTimeM"},
        {"modern Easy", 0, 0, true, "RecordTimeM0_0", "RecordTime0_"},
        {"modern Hard", 0, 2, true, "RecordTimeM2_0", "RecordTime2_"},
        {"classic Expert", 0, 3, false, "RecordTime3_0", "RecordTimeM"},
        {"challenge", 1, 0, false, "", "RecordDate"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        store = RecordingStore();
        LoadGame(c.mode, c.level, 0, c.modern);
        Frame();
        store.writes.clear();
        store.commits = 0;
        play->WriteRecord(play->view().SelLevel, 75.0f);
        EXPECT_EQ(store.commits, 1);
        if (!c.entered.empty()) {
            EXPECT_FLOAT_EQ(store.GetFloat(c.entered), 75.0f);
            EXPECT_EQ(store.GetString("RecordDate" + c.entered.substr(10)).size(), 10u);
        }
        EXPECT_FALSE(store.WroteAny(c.untouched));
        EXPECT_TRUE(store.Wrote(StoreKeys::RecordTime(play->RecordSuffix(), c.level)));
    }
}

TEST_F(PlayControllerTest, WinIsKeptWhenThePlayerLeavesDuringTheClosingSequence) {
    for (int mode : {0, 1}) {
        SCOPED_TRACE(mode);
        store = RecordingStore();
        StartGame(mode, 2);
        Run(8);
        PlayStatus::CurrentScore = 25;
        const float limit = PlayStatus::DefMaxRunTime;
        const float clock = play->view().CurrentRunTime;
        ClearedByBoard();
        Frame();
        ASSERT_EQ(play->view().GameOverType, 2);
        // Home, well before the panel would show.
        TapPath(HudPath::PbHome);
        Frame();
        EXPECT_EQ(engine.activeSceneName(), SceneName::Menu);
        const std::string suffix = mode == 1 ? "C0" : "";
        EXPECT_EQ(store.GetInt(StoreKeys::RecordAllCount), 1);
        if (mode == 1) {
            EXPECT_FLOAT_EQ(store.GetFloat("RecordTimeC0_2"), limit);
            EXPECT_EQ(store.GetInt("RecordScoreC0_2"), 25 + PlayScript::TimeBonus(clock, limit));
            EXPECT_EQ(store.GetInt("RunMaxLevelC0"), 3);
        } else {
            EXPECT_NEAR(store.GetFloat("RecordTime_2"), clock, 1e-4f);
        }
    }
}

TEST_F(PlayControllerTest, TimeUpInTheSameFrameAsTheLastPairLoses) {
    StartGame(1, 0);
    auto* late = engine.CreateObject("LateClear")->AddComponent<LateClear>();
    Run(6);
    // The clock reaches the limit in this frame's GUI pass, after the board
    // has cleared in its update.
    PlayStatus::DefMaxRunTime = play->view().CurrentRunTime + kStep * 0.5f;
    late->armed = true;
    Frame();
    EXPECT_EQ(play->view().GameOverType, 99);
    EXPECT_TRUE(log.Contains("GameOverType 99 "));
    ASSERT_TRUE(RunUntil([&] { return play->view().RunStep == 20002; }, 3));
    EXPECT_TRUE(Shown(HudPath::OverPanel));
    EXPECT_FALSE(Shown(HudPath::Final9Panel));
    EXPECT_FALSE(store.WroteAny("Record"));
    EXPECT_FALSE(store.WroteAny("RunMaxLevel"));

    // Cleared between frames: the win is seen before the clock runs.
    store = RecordingStore();
    StartGame(1, 0);
    Run(6);
    PlayStatus::DefMaxRunTime = play->view().CurrentRunTime + kStep * 0.5f;
    ClearedByBoard();
    Frame();
    EXPECT_EQ(play->view().GameOverType, 2);
    ASSERT_TRUE(RunUntil([&] { return play->view().RunStep == 10201; }, 3));
    EXPECT_TRUE(Shown(HudPath::Final9Panel));
}

TEST_F(PlayControllerTest, ClockStandsStillWhileTheGameIsPaused) {
    StartGame(0, 0);
    Run(2);
    const float before = play->view().CurrentRunTime;
    engine.SetPaused("ad", true);
    Run(30);
    engine.SetPaused("ad", false);
    Run(1);
    EXPECT_NEAR(play->view().CurrentRunTime, before + 1, 0.05f);
    // The relax and difficulty clocks never end a game; they stop at 6000 s.
    play->TestFields().StartRunTime = engine.time.gameTime - 6001;
    const float frozen = play->view().CurrentRunTime;
    Run(0.5f);
    EXPECT_FLOAT_EQ(play->view().CurrentRunTime, frozen);
    EXPECT_EQ(play->view().GameOverType, 0);
}

TEST_F(PlayControllerTest, SoundRequests) {
    StartGame(0, 0);
    audio.played.clear();
    struct Case {
        int id;
        std::string played;
    };
    const Case cases[] = {{2, "shot Sounds/audio_Paired 0.25"}, {4, "play Sounds/audio_Hint"},
                          {5, "play Sounds/audio_Reshuffle"}, {8, "play Sounds/audio_OhOh"}, {9, ""}, {-1, ""}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.id);
        audio.played.clear();
        PlayStatus::PlaySoundIdx = c.id;
        Frame();
        EXPECT_EQ(audio.played.empty() ? "" : audio.played.back(), c.played);
        if (c.id >= 1) {
            EXPECT_EQ(PlayStatus::PlaySoundIdx, 0);  // the mailbox is cleared whatever the id
        }
    }
    // Sound off: requests are taken and nothing plays, the start sound
    // included.
    audio.played.clear();
    StartGame(0, 0, 0, false, false);
    PlayStatus::PlaySoundIdx = 2;
    Frame();
    EXPECT_EQ(PlayStatus::PlaySoundIdx, 0);
    EXPECT_TRUE(audio.played.empty());
}

TEST_F(PlayControllerTest, PanelButtonsLeadOnAndIgnoreQuickRepeats) {
    // Next on an earlier level: the same scene with the next level.
    StartGame(1, 5, 1);
    ClearedByBoard();
    ASSERT_TRUE(RunUntil([&] { return play->view().RunStep == 10201; }, 3));
    TapPath(HudPath::Final9PbNext);
    Frame();
    EXPECT_EQ(SelectionState::SelLevel, 6);
    EXPECT_EQ(engine.activeSceneName(), SceneName::MainGame);
    EXPECT_TRUE(log.Contains("OnButtonNext"));
    EXPECT_EQ(play->view().SelLevel, 6);
    EXPECT_EQ(play->view().RunStep, 1001);  // a fresh game

    // Next on the last level goes to the menu and asks for the interstitial.
    StartGame(2, 299);
    AdStatus::InterstitialShowFlag = false;
    ClearedByBoard();
    ASSERT_TRUE(RunUntil([&] { return play->view().RunStep == 10201; }, 3));
    EXPECT_TRUE(Shown(HudPath::FinalPanel));  // no next button on the last level
    play->OnButtonNext();
    Frame();
    EXPECT_EQ(engine.activeSceneName(), SceneName::Menu);
    EXPECT_TRUE(AdStatus::InterstitialShowFlag);

    // Again reloads; a second press within 0.5 s does nothing.
    StartGame(0, 0);
    ClearedByBoard();
    ASSERT_TRUE(RunUntil([&] { return play->view().RunStep == 10201; }, 3));
    play->OnButtonExit();
    play->OnButtonPlay();  // inside the lock-out of the first press
    Frame();
    EXPECT_EQ(engine.activeSceneName(), SceneName::Menu);
    EXPECT_FALSE(log.Contains("GUI Run to menu"));
}

TEST_F(PlayControllerTest, ChallengeDifficultyLeftUnchosenPlaysAndRecordsTheFirstSet) {
    // The challenge sub-menu closed without a choice leaves -1.
    LoadGame(1, 5, -1);
    Frame();
    EXPECT_EQ(play->view().SelChallDiff, 0);
    EXPECT_EQ(play->LevelCount(), 220);
    EXPECT_EQ(play->view().FinalPanelObject, engine.scene().Find(HudPath::Final9Panel));
    play->WriteRecord(5, 60);
    EXPECT_TRUE(store.Wrote("RecordScoreC0_5"));
    EXPECT_FALSE(store.WroteAny("-1"));
    // The difficulty mode has no level table: its next leads to the menu.
    LoadGame(0, 1, -1);
    Frame();
    EXPECT_EQ(play->LevelCount(), 0);
    play->TestFields().KeyBusyTime = 0;
    play->OnButtonNext();
    Frame();
    EXPECT_EQ(engine.activeSceneName(), SceneName::Menu);
    // A level past the end of its set is the board's level 0 here too.
    LoadGame(1, 999);
    Frame();
    EXPECT_EQ(play->view().SelLevel, 0);
}

TEST_F(PlayControllerTest, HiddenPanelsAreFoundAndKept) {
    LoadGame(1, 0);
    Frame();
    // Scene::Find sees hidden objects; the controller keeps its own
    // reference from the scene start all the same.
    GameObject* over = engine.scene().Find(HudPath::OverPanel);
    ASSERT_NE(over, nullptr);
    EXPECT_FALSE(over->activeSelf());
    EXPECT_EQ(play->view().OverPanelObject, over);
    play->ShowGameOverPanel();
    EXPECT_TRUE(over->activeSelf());
}

TEST_F(PlayControllerTest, FinishedGameSendsItsEffectToTheEffectsObject) {
    // Without the effects object the end is quiet, with it the message arrives.
    StartGame(0, 0);
    engine.Destroy(engine.scene().Find(ObjectPath::Effects));
    ClearedByBoard();
    ASSERT_TRUE(RunUntil([&] { return play->view().RunStep == 10201; }, 3));
    struct Receiver : Behaviour {
        std::vector<std::string> got;
        void Awake() override {
            OnMessage(Msg::CreateFinalTime, [this](const MessageArg&) { got.push_back(Msg::CreateFinalTime); });
            OnMessage(Msg::CreateGameOver, [this](const MessageArg&) { got.push_back(Msg::CreateGameOver); });
        }
    };
    StartGame(1, 0);
    auto* effects = engine.scene().Find(ObjectPath::Effects)->AddComponent<Receiver>();
    ClearedByBoard();
    ASSERT_TRUE(RunUntil([&] { return play->view().RunStep == 10201; }, 3));
    EXPECT_EQ(effects->got, std::vector<std::string>{Msg::CreateFinalTime});
    StartGame(1, 0);
    effects = engine.scene().Find(ObjectPath::Effects)->AddComponent<Receiver>();
    PlayStatus::DefMaxRunTime = 0;
    ASSERT_TRUE(RunUntil([&] { return play->view().RunStep == 20002; }, 3));
    EXPECT_EQ(effects->got, std::vector<std::string>{Msg::CreateGameOver});
}

TEST(PlayTexts, CaptionsClockAndAllowances) {
    EXPECT_EQ(PlayScript::LevelCaption(1, 0, 4), "C1:5");
    EXPECT_EQ(PlayScript::LevelCaption(2, 0, 0), "L:1");
    EXPECT_EQ(PlayScript::LevelCaption(0, 0, 0), "Easy");
    EXPECT_EQ(PlayScript::LevelCaption(0, 0, 3), "Expert");
    EXPECT_EQ(PlayScript::LevelCaption(0, 0, 4), "");

    EXPECT_EQ(PlayScript::FormatClock(3725), "62:05");
    EXPECT_EQ(PlayScript::FormatClock(59.9996), "01:00");  // to the millisecond first
    EXPECT_EQ(PlayScript::FormatClock(0), "00:00");
    EXPECT_EQ(PlayScript::FormatClock(86400 + 65), "01:05");  // whole days are not shown
    // A stored time no game reaches is a damaged record: no time, not a
    // clock made up by an overflowing conversion.
    for (double damaged : {double(FLT_MAX), 1e30, double(INFINITY), 365.0 * 86400 + 1})
        EXPECT_EQ(PlayScript::FormatClock(damaged), "") << damaged;
    for (double below : {-1.0, double(-FLT_MAX), double(NAN)})
        EXPECT_EQ(PlayScript::FormatClock(below), "00:00") << below;

    struct Case {
        int mode, level, hints, reshuffles;
    };
    const Case cases[] = {{0, 0, 5, 3},  {0, 1, 3, 1},  {0, 3, 1, 1},   {1, 19, 5, 3}, {1, 20, 3, 1}, {1, 49, 3, 1},
                          {1, 50, 2, 1}, {1, 99, 2, 1}, {1, 100, 1, 1}, {2, 4, 5, 3},  {2, 5, 3, 1},  {2, 10, 1, 1}};
    for (const Case& c : cases) {
        const PlayScript::Allowance a = PlayScript::AllowanceFor(c.mode, c.level);
        EXPECT_EQ(a.hints, c.hints) << c.mode << " " << c.level;
        EXPECT_EQ(a.reshuffles, c.reshuffles) << c.mode << " " << c.level;
    }
}

}  // namespace
}  // namespace twinpath
