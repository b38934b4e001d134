// Whole games, headless, played through taps on the board's remembered
// pairs and presses of the panel buttons: a win in each mode and a
// challenge time-out.

#include "tests/play/PlayFixture.h"
#include "tests/support/Need.h"

namespace twinpath {
namespace {

class PlayGameTest : public PlayFixture {};

TEST_F(PlayGameTest, DifficultyWinStoresTheTimeAndPlaysAgain) {
    StartGame(0, 0);
    EXPECT_EQ(TextAt(HudPath::LevelText), "Easy");
    EXPECT_EQ(TextAt(HudPath::PbHintText), "5");
    EXPECT_EQ(TextAt(HudPath::PbReshuffleText), "3");
    const int tiles = PlayStatus::CardAmount;
    ASSERT_TRUE(ClearBoard());
    ASSERT_TRUE(RunUntil([&] { return play->view().RunStep == 10201; }, 5));
    const float clock = play->view().CurrentRunTime;
    EXPECT_GT(clock, 5);
    EXPECT_TRUE(Shown(HudPath::FinalPanel));
    EXPECT_FALSE(Shown(HudPath::Final9Panel));
    EXPECT_FALSE(Shown(HudPath::OverPanel));
    EXPECT_EQ(TextAt(HudPath::FinalTimeText), PlayScript::FormatClock(clock));
    EXPECT_EQ(TextAt(HudPath::TileText), "0(0)");
    EXPECT_NEAR(store.GetFloat("RecordTime_0"), clock, 1e-4f);
    EXPECT_EQ(store.GetInt("RecordCount_0"), 1);
    EXPECT_EQ(store.GetInt("RecordScore_0"), PlayStatus::CurrentScore);
    EXPECT_GE(PlayStatus::CurrentScore, tiles / 2);  // at least one point a pair
    EXPECT_EQ(store.GetInt("RecordAllCount"), 1);
    EXPECT_FALSE(store.WroteAny("RunMaxLevel"));
    EXPECT_EQ(TextAt(HudPath::BestText), PlayScript::FormatClock(clock));
    EXPECT_TRUE(log.Contains("RecordScore " + std::to_string(PlayStatus::CurrentScore) + " 0 0 0"));
    EXPECT_TRUE(AdStatus::InterstitialReloadFlag && AdStatus::BannerViewReloadFlag);
    EXPECT_EQ(audio.played.back(), "play Sounds/audio_Final");

    TapPath(HudPath::FinalPbAgain);
    Frame();
    EXPECT_TRUE(log.Contains("GUI Run to menu"));
    EXPECT_EQ(engine.activeSceneName(), SceneName::MainGame);
    EXPECT_EQ(play->view().RunStep, 1001);
    EXPECT_FALSE(Shown(HudPath::FinalPanel));
    EXPECT_EQ(TextAt(HudPath::BestText), PlayScript::FormatClock(clock));  // the new best, read back
}

TEST_F(PlayGameTest, ChallengeWinAddsTheTimeBonusAndUnlocksTheNextLevel) {
    StartGame(1, 0);
    EXPECT_EQ(TextAt(HudPath::LevelText), "C1:1");
    EXPECT_TRUE(Shown(HudPath::Progress));
    ASSERT_TRUE(ClearBoard());
    const float clock = play->view().CurrentRunTime;
    const int pairPoints = PlayStatus::CurrentScore;
    ASSERT_TRUE(RunUntil([&] { return play->view().RunStep == 10201; }, 30));
    const float limit = PlayStatus::DefMaxRunTime;
    EXPECT_EQ(PlayStatus::CurrentScore, pairPoints + PlayScript::TimeBonus(clock, limit));
    EXPECT_GT(PlayStatus::CurrentScore, pairPoints);
    EXPECT_TRUE(Shown(HudPath::Final9Panel));
    EXPECT_EQ(TextAt(HudPath::Final9TimeText), std::to_string(PlayStatus::CurrentScore));
    EXPECT_EQ(TextAt(HudPath::TimeText), std::to_string(PlayStatus::CurrentScore));
    EXPECT_EQ(store.GetInt("RunMaxLevelC0"), 1);
    EXPECT_EQ(LevelPickerStatics::RunMaxLevel, 1);
    EXPECT_FLOAT_EQ(store.GetFloat("RecordTimeC0_0"), limit);
    EXPECT_EQ(store.GetInt("RecordScoreC0_0"), PlayStatus::CurrentScore);

    TapPath(HudPath::Final9PbNext);
    Frame();
    EXPECT_EQ(SelectionState::SelLevel, 1);
    EXPECT_EQ(TextAt(HudPath::LevelText), "C1:2");
}

TEST_F(PlayGameTest, RelaxWinWithWallsLeavesToTheMenu) {
    StartGame(2, 0);
    int walls = 0;
    engine.scene().ForEach([&](GameObject& o) { walls += o.name().rfind("WJ:", 0) == 0; });
    ASSERT_GT(walls, 0);
    EXPECT_FALSE(Shown(HudPath::Progress));
    ASSERT_TRUE(ClearBoard());
    ASSERT_TRUE(RunUntil([&] { return play->view().RunStep == 10201; }, 5));
    EXPECT_TRUE(Shown(HudPath::Final9Panel));
    EXPECT_EQ(store.GetInt("RunMaxLevelL0"), 1);
    EXPECT_EQ(store.GetInt("RecordScoreL0_0"), PlayStatus::CurrentScore);
    EXPECT_NEAR(store.GetFloat("RecordTimeL0_0"), play->view().CurrentRunTime, 1e-4f);
    EXPECT_TRUE(log.Contains("RecordScore "));
    TapPath(HudPath::Final9PbExit);
    EXPECT_EQ(engine.activeSceneName(), SceneName::Menu);
}

TEST_F(PlayGameTest, ChallengeTimeOutShowsGameOverAndStoresNothing) {
    StartGame(1, 3);
    // A first pick that the time-up must clear.
    ASSERT_GT(board->view().enPairHitX1, 0);
    Tap(CubeAt(board->view().enPairHitX1, board->view().enPairHitY1));
    EXPECT_EQ(BoardStatics::SeledCount, 1);
    PlayStatus::DefMaxRunTime = play->view().CurrentRunTime + 1;
    ASSERT_TRUE(RunUntil([&] { return play->view().GameOverType == 99; }, 2));
    EXPECT_TRUE(log.Contains("GameOverType 99 "));
    ASSERT_TRUE(RunUntil([&] { return play->view().RunStep == 20002; }, 2));
    EXPECT_TRUE(Shown(HudPath::OverPanel));
    EXPECT_FALSE(Shown(HudPath::Final9Panel));
    EXPECT_EQ(BoardStatics::SeledCount, 0);
    EXPECT_EQ(audio.played.back(), "play Sounds/audio_OhOh");
    EXPECT_FALSE(store.WroteAny("Record"));
    EXPECT_FALSE(store.WroteAny("RunMaxLevel"));
    // The panel's shade covers the bottom bar: a hint after the end is
    // dropped.
    TapPath(HudPath::PbHint);
    Run(0.5f);
    EXPECT_EQ(PlayStatus::HintCount, 5);
    EXPECT_EQ(engine.activeSceneName(), SceneName::MainGame);
    TapPath(HudPath::OverPbAgain);
    Frame();
    EXPECT_EQ(play->view().RunStep, 1001);
    EXPECT_FALSE(Shown(HudPath::OverPanel));
}

// A win that beats the level's best says so on its panel: the time in the
// difficulty mode, the score in the others, judged by the records as they
// were when the game started.
TEST_F(PlayGameTest, AWinThatBeatsTheBestSaysSo) {
    struct Case {
        int mode;
        const char* key;  // the level's record, stored before the game ("" none)
        float stored;
        bool meanwhile;  // another instance stores an unbeatable best during the game
        bool zh;
        bool newBest;
    };
    const Case cases[] = {
        {0, "", 0, false, false, true},                   // the first win sets the best time
        {0, "RecordTime_0", 6.0f, false, false, false},   // a best no game of taps beats
        {0, "RecordTime_0", 5000, false, false, true},
        {0, "", 0, true, true, true},                     // decided by the records at the start
        {1, "RecordScoreC0_0", 999999, false, false, false},
        {1, "RecordScoreC0_0", 10, false, false, true},
        {2, "", 0, false, false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << "mode " << c.mode << " " << c.key << " " << c.stored
                                          << (c.meanwhile ? " changed meanwhile" : ""));
        ResetCrossSceneState();
        for (const char* suffix : {"", "C0", "L0"}) {  // no record left from the case before
            store.SetFloat(std::string("RecordTime") + suffix + "_0", 0);
            store.SetInt(std::string("RecordScore") + suffix + "_0", 0);
        }
        AdStatus::LangZhFlag = c.zh;
        if (*c.key && c.mode == 0) store.SetFloat(c.key, c.stored);
        if (*c.key && c.mode != 0) store.SetInt(c.key, static_cast<int>(c.stored));
        StartGame(c.mode, 0);
        if (c.meanwhile) {
            store.SetFloat("RecordTime_0", 6.0f);
            store.SetInt("RecordScore_0", 999999);
        }
        ASSERT_TRUE(ClearBoard());
        ASSERT_TRUE(RunUntil([&] { return play->view().RunStep == 10201; }, 30));
        const char* label = c.mode == 0 ? HudPath::FinalNewBest : HudPath::Final9NewBest;
        EXPECT_EQ(Shown(label), c.newBest);
        EXPECT_EQ(TextAt(label), c.zh ? "新纪录！" : "New best!");
        // The other panel's stays hidden.
        EXPECT_FALSE(Shown(c.mode == 0 ? HudPath::Final9NewBest : HudPath::FinalNewBest));
    }
    // A replay starts with it hidden.
    TapPath(HudPath::Final9PbAgain);
    Frame();
    EXPECT_FALSE(Shown(HudPath::Final9NewBest));
}

TEST(NewBestTest, ATieOrAWinTooShortToStoreIsNone) {
    struct Case {
        int selChallenge, recordScore;
        float recordTime;
        int score;
        float clock;
        bool newBest;
    };
    const Case cases[] = {
        {1, 500, 0, 500, 100, false}, {1, 500, 0, 501, 100, true},  {2, 0, 0, 1, 60, true},
        {0, 0, 30, 0, 30, false},     {0, 0, 30, 0, 29.9f, true},   {0, 0, 0, 0, 4.9f, false},
        {2, 0, 0, 900, 4.9f, false},  {0, 0, 0, 0, 5.0f, true},
    };
    for (const Case& c : cases)
        EXPECT_EQ(PlayScript::IsNewBest(c.selChallenge, c.recordScore, c.recordTime, c.score, c.clock), c.newBest)
            << c.selChallenge << " " << c.recordScore << " " << c.recordTime << " " << c.score << " " << c.clock;
}

TEST_F(PlayGameTest, HintAndReshuffleButtons) {
    StartGame(0, 3);  // Expert: one of each
    TapPath(HudPath::PbHint);
    Frame();
    EXPECT_EQ(PlayStatus::HintCount, 0);
    EXPECT_EQ(TextAt(HudPath::PbHintText), "0");
    EXPECT_FALSE(Need<Button>(engine.scene().Find(HudPath::PbHint)).interactable);
    // Within the lock-out the reshuffle button is dropped.
    TapPath(HudPath::PbReshuffle);
    EXPECT_EQ(PlayStatus::ReshuffleCount, 1);
    Run(3);
    TapPath(HudPath::PbReshuffle);
    Run(1);
    EXPECT_EQ(PlayStatus::ReshuffleCount, 0);
    // A cleared board whose win is not seen yet takes no reshuffle.
    LoadGame(0, 0);
    RunUntil([&] { return play->view().StartRunFlag; }, 10);
    PlayStatus::FinalFlag = true;
    play->OnButtonReshuffle();
    EXPECT_EQ(board->view().RepTime, 0);
}

}  // namespace
}  // namespace twinpath
