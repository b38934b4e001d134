// What the play screen tells the player beyond the counts: the word of a
// reshuffle the board made by itself, and what the top bar's side values
// count. Played through taps and button presses.

#include "tests/play/PlayFixture.h"

namespace twinpath {
namespace {

constexpr char kNoPairsEn[] = "No pairs left: tiles reshuffled";
constexpr char kNoPairsZh[] = "无牌可消：已重新洗牌";

class PlayHudTest : public PlayFixture {
protected:
    // Takes pairs until one leaves the board without a removable pair, so
    // that it reshuffles by itself a second later.
    bool PlayUntilNoPairs() {
        for (int pairs = 0; pairs < 60 && PlayStatus::CardAmount > 2; ++pairs) {
            if (!TapRememberedPair()) return false;
            Run(0.05f);  // the recount
            if (PlayStatus::enPairAmounmt == 0 && board->view().RepTime > 0) return true;
        }
        return false;
    }
    void ReshuffleRuns() {
        ASSERT_TRUE(RunUntil([&] { return board->view().RepTime <= 0; }, 2));
        Frame();
    }
    // A tile the board holds, for a tap.
    GameObject* AnyTile() {
        for (int y = 0; y < BoardStatics::DefMaxY; ++y)
            for (int x = 0; x < BoardStatics::DefMaxX; ++x)
                if (IsTileIdx(board->view().Cells[x][y].Idx) && board->view().Cells[x][y].Cobj) return board->view().Cells[x][y].Cobj;
        return nullptr;
    }
};

TEST_F(PlayHudTest, AReshuffleOfItsOwnSaysSoUntilTheNextPick) {
    StartGame(0, 0);
    ASSERT_TRUE(PlayUntilNoPairs());
    const int reshuffles = PlayStatus::ReshuffleCount;
    EXPECT_EQ(TextAt(HudPath::MessText), "");  // not before it happens
    EXPECT_FALSE(Shown(HudPath::MessText));
    ReshuffleRuns();
    EXPECT_EQ(TextAt(HudPath::MessText), kNoPairsEn);
    EXPECT_TRUE(Shown(HudPath::MessText));
    EXPECT_TRUE(Shown(HudPath::MessBack));
    EXPECT_EQ(audio.played.back(), "play Sounds/audio_Reshuffle");
    EXPECT_GT(PlayStatus::enPairAmounmt, 0);
    EXPECT_EQ(TextAt(HudPath::TileText),
              std::to_string(PlayStatus::CardAmount) + "(" + std::to_string(PlayStatus::enPairAmounmt) + ")");
    EXPECT_EQ(PlayStatus::ReshuffleCount, reshuffles);  // it costs no allowance

    // A tap while the cubes settle is refused and changes nothing.
    Tap(AnyTile());
    EXPECT_EQ(BoardStatics::SeledCount, 0);
    EXPECT_EQ(TextAt(HudPath::MessText), kNoPairsEn);
    // The first pick the board takes ends it.
    RunUntil([&] { return board->view().BusyTime <= 0; }, 2);
    Tap(AnyTile());
    EXPECT_EQ(BoardStatics::SeledCount, 1);
    EXPECT_EQ(TextAt(HudPath::MessText), "");
    EXPECT_FALSE(Shown(HudPath::MessText));
    EXPECT_FALSE(Shown(HudPath::MessBack));
}

TEST_F(PlayHudTest, TheWordIsInChineseForAChinesePlayerAndGoesOnItsOwn) {
    AdStatus::LangZhFlag = true;
    StartGame(0, 0);
    ASSERT_TRUE(PlayUntilNoPairs());
    ReshuffleRuns();
    EXPECT_EQ(TextAt(HudPath::MessText), kNoPairsZh);
    Run(2.5f);
    EXPECT_EQ(TextAt(HudPath::MessText), kNoPairsZh);
    Run(0.6f);  // a few seconds without a pick
    EXPECT_EQ(TextAt(HudPath::MessText), "");
    EXPECT_FALSE(Shown(HudPath::MessText));
}

TEST_F(PlayHudTest, AReshuffleAskedForAndALayoutFaultKeepTheirOwnLine) {
    StartGame(0, 0);
    TapPath(HudPath::PbReshuffle);
    Run(1.0f);
    EXPECT_EQ(PlayStatus::ReshuffleCount, 2);
    EXPECT_EQ(TextAt(HudPath::MessText), "");  // the player knows why
    EXPECT_FALSE(Shown(HudPath::MessText));

    // The board's word of a damaged layout is not the reshuffle's to clear.
    PlayStatus::MessTextString = "Error: Odd number";
    ASSERT_TRUE(PlayUntilNoPairs());
    ReshuffleRuns();
    EXPECT_EQ(TextAt(HudPath::MessText), "Error: Odd number");
    RunUntil([&] { return board->view().BusyTime <= 0; }, 2);
    Tap(AnyTile());
    Run(4);
    EXPECT_EQ(TextAt(HudPath::MessText), "Error: Odd number");
}

TEST_F(PlayHudTest, TheSideValuesSayWhatTheyCount) {
    struct Case {
        int mode, level;
        bool zh, best;
        const char *tiles, *bestCaption;
    };
    const Case cases[] = {
        {0, 1, false, false, "tiles (pairs)", "best"}, {0, 1, false, true, "tiles (pairs)", "best"},
        {1, 4, false, true, "tiles (pairs)", "best"},  {2, 0, true, true, "剩余 (可消)", "最佳"},
        {0, 2, true, false, "剩余 (可消)", "最佳"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << "mode " << c.mode << " level " << c.level << (c.zh ? " zh" : "")
                                          << (c.best ? " with a best" : ""));
        ResetCrossSceneState();
        AdStatus::LangZhFlag = c.zh;
        const std::string suffix = c.mode == 1 ? "C0" : c.mode == 2 ? "L0" : "";
        if (c.best) {
            store.SetFloat("RecordTime" + suffix + "_" + std::to_string(c.level), 83);
            store.SetInt("RecordScore" + suffix + "_" + std::to_string(c.level), 640);
        }
        StartGame(c.mode, c.level);
        EXPECT_EQ(TextAt(HudPath::TileCaption), c.tiles);
        EXPECT_TRUE(Shown(HudPath::TileCaption));
        EXPECT_EQ(TextAt(HudPath::BestCaption), c.bestCaption);
        // No best yet: no caption over an empty place.
        EXPECT_EQ(Shown(HudPath::BestCaption), c.best);
        // The values themselves read as they always did.
        EXPECT_EQ(TextAt(HudPath::TileText),
                  std::to_string(PlayStatus::CardAmount) + "(" + std::to_string(PlayStatus::enPairAmounmt) + ")");
        EXPECT_EQ(TextAt(HudPath::BestText), !c.best ? "" : c.mode == 0 ? "01:23" : "640");
    }
}

}  // namespace
}  // namespace twinpath
