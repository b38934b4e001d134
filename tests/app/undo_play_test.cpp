// Undo in whole games, headless, through the player's input: taps on the
// cubes, the bottom bar's button and the keys. The state dump before a
// removal and after its undo must agree on the board (every cell, face and
// cube name), the counts, score and chain; a win after an undo keeps no
// record and says so; the challenge mode has no undo at all.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/StateDump.h"
#include "tests/play/PlayFixture.h"

namespace twinpath {
namespace {

enum class Via { Button, KeyZ, CtrlZ };

class UndoPlayTest : public PlayFixture {
protected:
    // What a removal changes and undo must give back, out of the dump.
    nlohmann::json State() {
        nlohmann::json d = DumpState(engine);
        nlohmann::json s;
        // A removed pair's cubes still fly off for a while and then go;
        // that is no state of the board's.
        for (nlohmann::json& cell : d["board"]["cells"])
            if (cell[2] == -1) cell[4] = "";
        s["board"] = d["board"];
        s["play"] = d["play"];
        s["play"].erase("UndoUsed");  // the one thing an undo is meant to change
        s["boardStatics"] = d["boardStatics"];
        s["tiles text"] = d["texts"][HudPath::TileText];
        s["chain"] = board->view().SelCycle.KeepSelectCount;
        s["remembered faces"] = {board->view().enPairSel1, board->view().enPairSel2};
        int popups = 0;
        for (const eXtraObj& x : board->view().ExtraObj) popups += x.Exist ? 1 : 0;
        s["popups"] = popups;
        return s;
    }
    // The dump against one taken earlier, naming only what differs.
    void ExpectState(const nlohmann::json& want) {
        const nlohmann::json diff = nlohmann::json::diff(want, State());
        EXPECT_TRUE(diff.empty()) << diff.dump();
    }
    void WaitIdle() {
        ASSERT_TRUE(RunUntil([&] { return board->view().BusyTime <= 0 && board->view().RepTime <= 0; }, 5));
    }
    void Undo(Via via) {
        if (via == Via::Button)
            TapPath(HudPath::PbUndo);
        else
            Frame([&] { feeder.Key(via == Via::KeyZ ? "Z" : "Ctrl+Z"); });
        Run(0.6f);  // past the buttons' lock-out
    }
    // Every tile's cube is alive, on its cell, facing the camera, and takes
    // a tap's ray (it carries a tile name).
    void ExpectCubesOnTheirCells() {
        for (int y = 0; y < BoardStatics::DefMaxY; ++y)
            for (int x = 0; x < BoardStatics::DefMaxX; ++x) {
                const cCells& c = board->view().Cells[x][y];
                if (!IsTileIdx(c.Idx)) continue;
                ASSERT_TRUE(c.Cobj && !c.Cobj->destroyed() && c.Cobj->activeInHierarchy()) << x << "," << y;
                const Vec3 p = c.Cobj->position();
                EXPECT_NEAR(p.x, board->CaleLocPointX(x), 1e-4f) << x << "," << y;
                EXPECT_NEAR(p.y, board->CaleLocPointY(y), 1e-4f) << x << "," << y;
                EXPECT_NEAR(p.z, 0, 1e-4f) << x << "," << y;
                const Vec3 e = c.Cobj->localEulerAngles();
                EXPECT_NEAR(std::abs(e.y), 180, 0.01f) << x << "," << y;
                EXPECT_EQ(c.Cobj->name()[0], 'M') << x << "," << y;
            }
    }
    // The first removable pair whose two cubes show between the bars (the
    // modern board is larger than the screen), tapped; false when none does.
    bool TapPair() {
        WaitIdle();
        const BoardGrid& grid = board->Grid();
        const PlayScript::ScreenBand band = play->BoardBand();
        auto seen = [&](int x, int y) {
            const Vec2 p = ScreenPoint(CubeAt(x, y));
            return p.x > 0 && p.x < engine.screenSize.x && p.y > band.bottom && p.y < band.top;
        };
        std::vector<std::pair<int, int>> tiles;
        for (int y = 1; y < BoardStatics::DefMaxY; ++y)
            for (int x = 1; x < BoardStatics::DefMaxX; ++x)
                if (IsTileIdx(grid.cells[x][y].Idx) && CubeAt(x, y) && seen(x, y)) tiles.push_back({x, y});
        for (std::size_t i = 0; i < tiles.size(); ++i)
            for (std::size_t j = i + 1; j < tiles.size(); ++j) {
                const auto [x1, y1] = tiles[i];
                const auto [x2, y2] = tiles[j];
                if (grid.cells[x1][y1].Type != grid.cells[x2][y2].Type || grid.Connect(x1, y1, x2, y2).result < 1) continue;
                Tap(CubeAt(x1, y1));
                Run(0.1f);
                Tap(CubeAt(x2, y2));
                return true;
            }
        return false;
    }
    // The whole board by taps on pairs in sight, zoomed right out on the
    // modern board (by the wheel, as a player would).
    bool ClearByTaps() {
        Frame([&] { feeder.Wheel(-40); });
        for (int pairs = 0; PlayStatus::CardAmount > 0 && pairs < 400; ++pairs) {
            const int before = PlayStatus::CardAmount;
            if (!TapPair()) {
                // Nothing in sight: the board's own reshuffle moves the rest.
                if (!RunUntil([&] { return PlayStatus::enPairAmounmt == 0 && board->view().RepTime > 0; }, 0.1f))
                    return false;
            }
            Run(0.3f);
            if (PlayStatus::CardAmount >= before) Run(0.2f);
        }
        return PlayStatus::CardAmount == 0;
    }
    bool UndoButtonOn() {
        GameObject* o = engine.scene().Find(HudPath::PbUndo);
        auto* b = o ? o->GetComponent<Button>() : nullptr;
        return b && o->activeInHierarchy() && b->interactable;
    }
    int UndoLines() {
        int n = 0;
        for (const std::string& l : log.Lines()) n += l.rfind("Undo: ", 0) == 0 ? 1 : 0;
        return n;
    }
};

struct Game {
    const char* what;
    int mode, level;
    bool modern;
};

TEST_F(UndoPlayTest, EachUndoGivesBackTheExactBoardUntilTheDeal) {
    const Game games[] = {{"classic Easy", 0, 0, false}, {"modern Easy", 0, 0, true}, {"relax level 1", 2, 0, false}};
    const Via vias[] = {Via::Button, Via::KeyZ, Via::CtrlZ};
    for (const Game& g : games) {
        SCOPED_TRACE(g.what);
        ResetCrossSceneState();
        StartGame(g.mode, g.level, 0, g.modern);
        WaitIdle();
        EXPECT_FALSE(UndoButtonOn());  // nothing to take back yet
        // Five quick removals: from the second one on the chain grows, and
        // in relax the fifth pays a bonus with a popup.
        std::vector<nlohmann::json> before;
        for (int i = 0; i < 5; ++i) {
            WaitIdle();
            before.push_back(State());
            ASSERT_TRUE(TapPair());
            Run(0.3f);
            ASSERT_EQ(PlayStatus::CardAmount, before.back()["play"]["CardAmount"].get<int>() - 2);
        }
        WaitIdle();
        EXPECT_EQ(PlayStatus::UndoSteps, 5);
        EXPECT_TRUE(UndoButtonOn());
        if (g.mode == 2) {
            EXPECT_EQ(State()["popups"], 1);
        }
        for (int i = 4; i >= 0; --i) {
            SCOPED_TRACE("undo of removal " + std::to_string(i + 1));
            Undo(vias[i % 3]);
            ExpectState(before[static_cast<std::size_t>(i)]);
            ExpectCubesOnTheirCells();
        }
        EXPECT_TRUE(PlayStatus::UndoUsed);
        EXPECT_FALSE(UndoButtonOn());
        // Back at the deal, a further undo is nothing.
        const int lines = UndoLines();
        Undo(Via::KeyZ);
        ExpectState(before[0]);
        EXPECT_EQ(UndoLines(), lines);
        // The cubes put back take taps like the dealt ones.
        ASSERT_TRUE(TapPair());
        Run(0.3f);
        EXPECT_EQ(PlayStatus::CardAmount, before[0]["play"]["CardAmount"].get<int>() - 2);
    }
}

TEST_F(UndoPlayTest, UndoTakesTheBoardsOwnReshuffleBackWithTheRemoval) {
    StartGame(0, 0);
    WaitIdle();
    // Faces arranged so that the bottom row's first two tiles are the only
    // pair: once they go, nothing can be removed and the board reshuffles
    // by itself (in vain: every other face is single).
    CellGrid& cells = board->TestCells();
    for (int y = 1; y < BoardStatics::DefMaxY; ++y)
        for (int x = 1; x < BoardStatics::DefMaxX; ++x)
            if (IsTileIdx(cells[x][y].Idx)) cells[x][y].Type = 100 + x + 20 * y;
    cells[1][1].Type = cells[2][1].Type = 0;
    PlayStatus::enPairAmounmt = board->CheckEnPairAmount();
    ASSERT_EQ(PlayStatus::enPairAmounmt, 1);
    Run(0.1f);
    const nlohmann::json before = State();
    const int deals = board->view().DealsRun;
    ASSERT_TRUE(TapRememberedPair());
    ASSERT_TRUE(RunUntil([&] { return log.Contains("No removable pair left"); }, 1));
    ASSERT_TRUE(RunUntil([&] { return board->view().DealsRun > deals && board->view().RepTime <= 0; }, 3));
    EXPECT_TRUE(RunUntil([&] { return UndoButtonOn() && board->view().BusyTime <= 0; }, 3));
    const nlohmann::json reshuffled = State();
    ASSERT_NE(reshuffled["board"]["cells"], before["board"]["cells"]);
    EXPECT_EQ(PlayStatus::enPairAmounmt, 0);
    EXPECT_FALSE(PlayStatus::MessTextString.empty());  // the word that the tiles moved
    Undo(Via::KeyZ);
    ExpectState(before);
    ExpectCubesOnTheirCells();
    EXPECT_TRUE(log.Contains(", the tiles as before the reshuffle"));
}

TEST_F(UndoPlayTest, AReshuffleThePlayerAsksForStartsTheHistoryAgain) {
    StartGame(0, 0);
    ASSERT_TRUE(TapRememberedPair());
    Run(0.6f);
    ASSERT_EQ(PlayStatus::UndoSteps, 1);
    TapPath(HudPath::PbReshuffle);
    Run(2.5f);
    EXPECT_EQ(PlayStatus::ReshuffleCount, 2);
    EXPECT_EQ(PlayStatus::UndoSteps, 0);
    EXPECT_FALSE(UndoButtonOn());
    WaitIdle();
    const nlohmann::json dealt = State();
    Undo(Via::KeyZ);
    ExpectState(dealt);
    EXPECT_EQ(UndoLines(), 0);
    // Removals after it can be taken back, to the new deal and no further.
    ASSERT_TRUE(TapRememberedPair());
    Run(0.6f);
    Undo(Via::Button);
    ExpectState(dealt);
    EXPECT_EQ(UndoLines(), 1);
}

TEST_F(UndoPlayTest, TheChallengeModeHasNoUndo) {
    StartGame(1, 0);
    EXPECT_FALSE(Shown(HudPath::PbUndo));
    ASSERT_TRUE(TapRememberedPair());
    Run(1.0f);
    ASSERT_LE(static_cast<float>(play->view().KeyBusyTime), 0);
    const nlohmann::json removed = State();
    const float penalty = PlayStatus::CurrentErrorTime;
    for (const char* key : {"Z", "Ctrl+Z"}) {
        Frame([&] { feeder.Key(key); });
        // Refused outright: not even the buttons' lock-out starts.
        EXPECT_LE(static_cast<float>(play->view().KeyBusyTime), 0) << key;
    }
    Run(0.6f);
    // Nor does the board take a request that reaches it some other way.
    engine.scene().Find(ObjectPath::Scripts)->SendMessage(Msg::SetUndo, 0);
    Run(0.1f);
    ExpectState(removed);
    EXPECT_EQ(PlayStatus::CurrentErrorTime, penalty);
    EXPECT_EQ(PlayStatus::UndoSteps, 0);
    EXPECT_FALSE(PlayStatus::UndoUsed);
    EXPECT_EQ(UndoLines(), 0);
}

TEST_F(UndoPlayTest, AWinAfterAnUndoKeepsNoRecordAndSaysSoOnItsPanel) {
    struct Case {
        Game game;
        bool undo;
        const char* panel;
        const char* note;
    };
    const Case cases[] = {
        {{"classic Easy", 0, 0, false}, true, HudPath::FinalPanel, HudPath::FinalUndoNote},
        {{"modern Easy", 0, 0, true}, true, HudPath::FinalPanel, HudPath::FinalUndoNote},
        {{"relax level 1", 2, 0, false}, true, HudPath::Final9Panel, HudPath::Final9UndoNote},
        {{"relax level 1, no undo", 2, 0, false}, false, HudPath::Final9Panel, HudPath::Final9UndoNote},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.game.what);
        ResetCrossSceneState();
        store.writes.clear();
        StartGame(c.game.mode, c.game.level, 0, c.game.modern);
        ASSERT_TRUE(TapPair());
        Run(0.6f);
        if (c.undo) {
            Undo(Via::CtrlZ);
            ASSERT_TRUE(PlayStatus::UndoUsed);
        }
        ASSERT_TRUE(ClearByTaps());
        ASSERT_TRUE(RunUntil([&] { return play->view().RunStep == 10201; }, 5));
        ASSERT_GT(play->view().CurrentRunTime, 5);  // long enough to be a record
        EXPECT_TRUE(Shown(c.panel));
        EXPECT_EQ(Shown(c.note), c.undo);
        const bool relax = c.game.mode == 2;
        if (!c.undo) {
            EXPECT_EQ(store.GetInt("RecordScoreL0_0"), PlayStatus::CurrentScore);
            continue;
        }
        EXPECT_EQ(TextAt(c.note), "Undo used: no record");
        EXPECT_FALSE(Shown(std::string(c.panel) + "/NewBestText"));
        for (const char* kind : {"RecordScore", "RecordTime", "RecordCount", "RecordDate", "RecordAllCount"})
            EXPECT_FALSE(store.WroteAny(kind)) << kind;
        EXPECT_EQ(TextAt(HudPath::BestText), "");
        EXPECT_TRUE(log.Contains("Undo used: the win keeps no record"));
        // The relax set still opens its next level: the way on, not a record.
        EXPECT_EQ(store.Wrote("RunMaxLevelL0"), relax);
        if (relax) {
            EXPECT_EQ(store.GetInt("RunMaxLevelL0"), 1);
        }
    }
}

}  // namespace
}  // namespace twinpath
