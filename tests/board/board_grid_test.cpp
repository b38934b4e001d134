// The board's rules on grids written as text, without an engine or a scene:
// the connection test with its corners, the pair count with its remembered
// pair, building, dealing, and what a pick does.

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "board/BoardGrid.h"
#include "board/BonusTable.h"
#include "board/PickRule.h"
#include "engine/Random.h"
#include "state/GameNames.h"
#include "tests/support/ReferenceWalks.h"

namespace twinpath {
namespace {

using CellXY = std::pair<int, int>;

TEST(BoardGridTest, TextGivesCellsAndExtents) {
    const BoardGrid g = BoardGrid::FromText({".....", ".AB#.", ".-C..", ".....", "....."});
    EXPECT_EQ(g.extents.DefMaxX, 4);
    EXPECT_EQ(g.extents.DefMaxY, 3);
    EXPECT_EQ(g.extents.ExtDefMaxY, 5);
    EXPECT_EQ(g.cells[1][1].Idx, 1);
    EXPECT_EQ(g.cells[1][1].Type, 0);
    EXPECT_EQ(g.cells[2][1].Type, 1);
    EXPECT_EQ(g.cells[3][1].Idx, 1000);
    EXPECT_EQ(g.cells[3][1].Type, -1);
    EXPECT_EQ(g.cells[1][2].Idx, -1);
    EXPECT_EQ(g.cells[2][2].Idx, 3);  // scan order numbering
    EXPECT_TRUE(g.IsFree(0, 0));
    EXPECT_TRUE(g.IsFree(1, 2));
    EXPECT_FALSE(g.IsFree(3, 1));
}

TEST(BoardGridTest, ConnectionFindsItsCornersInWalkOrder) {
    struct Case {
        const char* what;
        std::vector<std::string_view> text;
        CellXY first, second;
        int result;
        CellXY corner0, corner1;
    };
    const Case cases[] = {
        {"neighbours", {"....", ".AA.", "....", "...."}, {1, 1}, {2, 1}, 2, {-1, -1}, {-1, -1}},
        {"straight: both corners next to the first cell",
         {".......", ".A...A.", ".......", "......."}, {1, 1}, {5, 1}, 1, {2, 1}, {2, 1}},
        {"a wall sends the path up before down",
         {".....", ".A#A.", ".....", "....."}, {1, 1}, {3, 1}, 1, {1, 2}, {3, 2}},
        {"through the ring column DefMaxX",
         {"....", "##A.", "###.", "##A.", "....", "...."}, {2, 1}, {2, 3}, 1, {3, 1}, {3, 3}},
        {"a removed tile is free", {"#####", "#A-A#", "#####", "#####"}, {1, 1}, {3, 1}, 1, {2, 1}, {2, 1}},
        {"walled in", {"#####", "#A#A#", "#####", "#####"}, {1, 1}, {3, 1}, 0, {-1, -1}, {-1, -1}},
        {"three turns are too many",
         {"########", "########", "##A.####", "###...##", "#####.A#", "########", "########"},
         {2, 2}, {6, 4}, 0, {-1, -1}, {-1, -1}},
    };
    ReferenceWalks walks;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const BoardGrid g = BoardGrid::FromText(c.text);
        const Connection got = g.Connect(c.first.first, c.first.second, c.second.first, c.second.second);
        EXPECT_EQ(got.result, c.result);
        EXPECT_EQ(CellXY(got.cornerX0, got.cornerY0), c.corner0);
        EXPECT_EQ(CellXY(got.cornerX1, got.cornerY1), c.corner1);
        // The marked walks take the same steps.
        const Connection walked =
            walks.CaleMatchReference(g, c.second.second, c.second.first, c.first.second, c.first.first);
        EXPECT_EQ(walked.result, got.result);
        EXPECT_EQ(CellXY(walked.cornerX1, walked.cornerY1), c.corner1);
    }
}

TEST(BoardGridTest, PairCountIsGreedyAndRemembersTheFirstPair) {
    // One face: the top-left tile joins both the top-right and the lower-left
    // one; the lower-right joins only the top-right. Greedy pairing takes the
    // top two and leaves the lower two apart.
    BoardGrid g = BoardGrid::FromText(
        {"#######", "#######", "##A.A##", "##.#.##", "##A#A##", "#######", "#######"});
    ReferenceWalks walks;
    for (const PairCount& r : {g.CountPairs(), walks.CheckEnPairAmountReference(g)}) {
        EXPECT_EQ(r.count, 1);
        EXPECT_EQ(CellXY(r.x1, r.y1), CellXY(2, 2));
        EXPECT_EQ(CellXY(r.x2, r.y2), CellXY(4, 2));
        EXPECT_EQ(r.sel1, 0);
        EXPECT_EQ(r.sel2, 0);
    }
    // Two faces side by side with free cells around: both count; the
    // remembered pair is the first in scan order, the B pair.
    BoardGrid two = BoardGrid::FromText({"......", ".BB...", ".A..A.", "......", "......"});
    const PairCount r = two.CountPairs();
    EXPECT_EQ(r.count, 2);
    EXPECT_EQ(CellXY(r.x1, r.y1), CellXY(1, 1));
    EXPECT_EQ(CellXY(r.x2, r.y2), CellXY(2, 1));
    EXPECT_EQ(r.sel1, 1);
    // No pair: the remembered cells are -1.
    BoardGrid none = BoardGrid::FromText({"#####", "#A#B#", "#####", "#####"});
    const PairCount n = none.CountPairs();
    EXPECT_EQ(n.count, 0);
    EXPECT_EQ(n.x1, -1);
    EXPECT_EQ(n.y2, -1);
}

TEST(BoardGridTest, BuildNumbersTilesAndStopsAtTheTileCount) {
    BoardGrid g = BoardGrid::FromText({"......", "......", "......", "......", "......"});
    BoardStatics::Grid layout{};
    layout[1][1] = 'x';  // a wall before the first tile
    layout[2][1] = layout[3][1] = layout[4][1] = '.';
    layout[1][2] = 's';  // empty
    layout[2][2] = '.';
    BoardGrid::DealBuffer faces{};
    faces[0] = 7, faces[1] = 8, faces[2] = 9;
    const std::vector<BuiltCube> built = g.Build(&layout, 3, faces);
    ASSERT_EQ(built.size(), 4u);  // the wall and three tiles; (2, 2) is never reached
    EXPECT_FALSE(built[0].tile);
    EXPECT_EQ(built[0].number, 0);
    EXPECT_EQ(g.cells[1][1].Idx, 1000);
    EXPECT_EQ(g.cells[1][1].Type, -1);
    EXPECT_EQ(built[1].number, 0);
    EXPECT_EQ(g.cells[2][1].Idx, 1);
    EXPECT_EQ(g.cells[2][1].Type, 7);
    EXPECT_EQ(g.cells[4][1].Type, 9);
    EXPECT_EQ(g.cells[2][2].Idx, 0);
    // Without a layout every cell is a tile, row after row, until the count
    // is reached: here the three tile rows of two, so the rows beyond stay empty.
    BoardGrid full = BoardGrid::FromText({"....", "....", "....", "....", "...."});
    EXPECT_EQ(full.Build(nullptr, 6, faces).size(), 6u);
    EXPECT_EQ(full.cells[2][3].Idx, 6);
    EXPECT_EQ(full.cells[1][4].Idx, 0);
}

TEST(BoardGridTest, DealMovesOnlyTilesAndKeepsTheirFaces) {
    BoardGrid g = BoardGrid::FromText({"........", ".AB#CD-.", ".EF.GH#.", ".AB-CD#.", "........", "........"});
    const BoardGrid before = g;
    Random rand(11);
    g.Deal(rand);
    std::vector<std::pair<int, int>> tilesBefore, tilesAfter;  // (Idx, Type)
    int moved = 0;
    for (int y = 0; y < 6; ++y)
        for (int x = 0; x < 8; ++x) {
            const cCells& was = before.cells[x][y];
            const cCells& now = g.cells[x][y];
            if (!IsTileIdx(was.Idx)) {
                EXPECT_EQ(now.Idx, was.Idx) << x << "," << y;  // walls, removed and free cells stay
                continue;
            }
            ASSERT_TRUE(IsTileIdx(now.Idx));
            tilesBefore.push_back({was.Idx, was.Type});
            tilesAfter.push_back({now.Idx, now.Type});
            moved += now.Idx != was.Idx;
        }
    std::sort(tilesBefore.begin(), tilesBefore.end());
    std::sort(tilesAfter.begin(), tilesAfter.end());
    EXPECT_EQ(tilesAfter, tilesBefore);  // each tile keeps its face
    EXPECT_GT(moved, 0);
}

// The pick board: A at (1, 1) and (2, 1) are neighbours, B at (3, 1), the A
// at (1, 3) is walled in, and the C at (5, 1) and (3, 3) are joined through
// column 4; (6, 3) is a removed tile.
BoardGrid PickBoard() {
    return BoardGrid::FromText({"########", "#AAB.C.#", "####.###", "#A#C.#-#", "########", "########"});
}

TEST(PickRuleTest, PicksDecideTheirOutcome) {
    struct Case {
        const char* what;
        std::function<void(PickInput&)> set;
        PickOutcome outcome;
        float penalty = 0;
        int score = 0, chain = 0;
    };
    // By default a second pick in challenge mode, the first pick on (1, 1).
    auto second = [](int x, int y) {
        return [x, y](PickInput& in) { in.cell = CubeCell{x, y}; };
    };
    const Case cases[] = {
        {"busy", [](PickInput& in) { in.busyTime = 0.1f; }, PickOutcome::Busy},
        {"reshuffle counting down", [](PickInput& in) { in.repTime = 0.1f; }, PickOutcome::Busy},
        {"name without a cell", [](PickInput& in) { in.cell.reset(); }, PickOutcome::Ignored},
        {"row beyond the tile rows", second(1, 4), PickOutcome::Ignored},
        {"cell outside the grid", second(60, 1), PickOutcome::Ignored},
        // Names can name any cell; only a tile is a pick.
        {"a free cell", second(4, 1), PickOutcome::Ignored},
        {"a wall", second(0, 1), PickOutcome::Ignored},
        {"a removed tile", second(6, 3), PickOutcome::Ignored},
        {"a first pick that holds no tile",
         [](PickInput& in) {
             in.firstX = 4;
             in.firstY = 1;
         },
         PickOutcome::FirstPick},
        {"nothing picked yet", [](PickInput& in) { in.seledCount = 0; }, PickOutcome::FirstPick},
        {"the first cube again", [](PickInput& in) { in.sameCubeAgain = true; }, PickOutcome::Ignored},
        {"another face in challenge mode", second(3, 1), PickOutcome::WrongFace, WrongPickPenalty},
        {"another face in relax mode",
         [](PickInput& in) {
             in.cell = CubeCell{3, 1};
             in.selChallenge = 2;
         },
         PickOutcome::WrongFace},
        {"the same face walled off", second(1, 3), PickOutcome::NotJoined},
        {"neighbours long after the last match", second(2, 1), PickOutcome::Removal, 0, 1, 0},
        {"the last pair",
         [](PickInput& in) {
             in.cell = CubeCell{2, 1};
             in.cardAmount = 2;
         },
         PickOutcome::BoardCleared, 0, 1, 0},
    };
    const BoardGrid grid = PickBoard();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        PickInput in;
        in.cell = CubeCell{2, 1};
        in.seledCount = 1;
        in.firstX = 1, in.firstY = 1;
        in.selChallenge = 1;
        in.keepSelectTime = 10;
        in.cardAmount = 40;
        c.set(in);
        const PickResult r = DecidePick(grid, in);
        EXPECT_EQ(r.outcome, c.outcome);
        EXPECT_FLOAT_EQ(r.penalty, c.penalty);
        EXPECT_EQ(r.score, c.score);
        EXPECT_EQ(r.chain, c.chain);
        EXPECT_FALSE(r.popup);
    }
}

TEST(PickRuleTest, QuickMatchesGrowTheChainAndStartPopups) {
    const BoardGrid grid = PickBoard();
    PickInput in;
    in.seledCount = 1;
    in.firstX = 5, in.firstY = 1;  // C over the column
    in.cell = CubeCell{3, 3};
    in.keepSelectTime = 1.0f;
    in.keepSelectCount = 3;
    in.cardAmount = 40;
    PickResult r = DecidePick(grid, in);
    EXPECT_EQ(r.outcome, PickOutcome::Removal);
    EXPECT_EQ(r.path.result, 1);
    EXPECT_EQ(CellXY(r.path.cornerX0, r.path.cornerY0), CellXY(4, 1));
    EXPECT_EQ(CellXY(r.path.cornerX1, r.path.cornerY1), CellXY(4, 3));
    EXPECT_EQ(r.score, 4);
    EXPECT_EQ(r.chain, 4);
    EXPECT_TRUE(r.popup);  // over the pick in the higher row
    EXPECT_EQ(CellXY(r.popupX, r.popupY), CellXY(3, 3));
    EXPECT_EQ(r.popupValue, 2);

    // Both picks in one row: the popup stands over the first.
    in.firstX = 1, in.firstY = 1;
    in.cell = CubeCell{2, 1};
    in.keepSelectCount = 4;
    r = DecidePick(grid, in);
    EXPECT_EQ(r.chain, 5);
    EXPECT_EQ(CellXY(r.popupX, r.popupY), CellXY(1, 1));
    EXPECT_EQ(r.popupValue, 3);

    // Below four, or outside the window, no popup; outside the window the
    // chain stays as it was.
    in.keepSelectCount = 2;
    r = DecidePick(grid, in);
    EXPECT_EQ(r.chain, 3);
    EXPECT_FALSE(r.popup);
    in.keepSelectCount = 6;
    in.keepSelectTime = in.keepSelectTimeMax;
    r = DecidePick(grid, in);
    EXPECT_EQ(r.chain, 6);
    EXPECT_FALSE(r.popup);
}

// One pick on the pick board, decided and applied as the board does it.
AppliedPick PickOn(const BoardGrid& grid, const PickState& state, const std::string& name, const PickContext& context) {
    const Pick pick = ReadPick(name);
    return Apply(state, pick, DecidePick(grid, state, pick, context), context);
}

TEST(PickRuleTest, ApplyWalksTheSelectionCycle) {
    const BoardGrid grid = PickBoard();
    PickContext challenge;
    challenge.selChallenge = 1;
    challenge.cardAmount = 40;
    PickState s;
    s.KeepSelectTime = 10;

    AppliedPick a = PickOn(grid, s, "MJ:1:1:1", challenge);
    EXPECT_EQ(a.events.outcome, PickOutcome::FirstPick);
    EXPECT_TRUE(a.events.taken);
    EXPECT_TRUE(a.events.firstPickSet);
    EXPECT_FALSE(a.events.pairRemoved);
    EXPECT_EQ(a.state.SeledCount, 1);
    EXPECT_EQ(CellXY(a.state.TouchLocX0, a.state.TouchLocY0), CellXY(1, 1));
    EXPECT_EQ(a.state.SeledName0, "MJ:1:1:1");

    // The first cube again, though it was renamed as it settled: the same
    // cell is the same cube, never half of a pair with itself.
    AppliedPick again = PickOn(grid, a.state, "MI:1:1:1", challenge);
    EXPECT_EQ(again.events.outcome, PickOutcome::Ignored);
    EXPECT_TRUE(again.events.taken);
    EXPECT_FALSE(again.events.firstPickSet);
    EXPECT_EQ(again.state.SeledCount, 1);
    EXPECT_EQ(again.state.SeledName0, "MJ:1:1:1");

    // Another face: the chain ends, the clock pays, the cube is the new first.
    PickState chained = a.state;
    chained.KeepSelectCount = 3;
    AppliedPick wrong = PickOn(grid, chained, "MJ:2:3:1", challenge);
    EXPECT_EQ(wrong.events.outcome, PickOutcome::WrongFace);
    EXPECT_TRUE(wrong.events.chainBroken);
    EXPECT_FLOAT_EQ(wrong.events.penalty, WrongPickPenalty);
    EXPECT_TRUE(wrong.events.firstPickSet);
    EXPECT_EQ(wrong.state.KeepSelectCount, 0);
    EXPECT_EQ(CellXY(wrong.state.TouchLocX0, wrong.state.TouchLocY0), CellXY(3, 1));

    // The neighbour of the same face: the pair goes.
    AppliedPick pair = PickOn(grid, a.state, "MJ:3:2:1", challenge);
    EXPECT_EQ(pair.events.outcome, PickOutcome::Removal);
    EXPECT_TRUE(pair.events.pairRemoved);
    EXPECT_FALSE(pair.events.cleared);
    EXPECT_FALSE(pair.events.firstPickSet);
    EXPECT_EQ(CellXY(pair.events.first.x, pair.events.first.y), CellXY(1, 1));
    EXPECT_EQ(CellXY(pair.events.second.x, pair.events.second.y), CellXY(2, 1));
    EXPECT_EQ(pair.events.path.result, 2);
    EXPECT_EQ(pair.events.score, 1);
    EXPECT_EQ(pair.events.sound, Sound::SD_Paired);
    EXPECT_EQ(pair.state.SeledCount, 0);
    EXPECT_EQ(pair.state.SeledName1, "MJ:3:2:1");
    EXPECT_FLOAT_EQ(pair.state.KeepSelectTime, 0);

    // The same pair as the last one clears the board.
    PickContext last = challenge;
    last.cardAmount = 2;
    EXPECT_TRUE(PickOn(grid, a.state, "MJ:3:2:1", last).events.cleared);

    // Busy: nothing changes, nothing is taken.
    PickContext busy = challenge;
    busy.busyTime = 0.1f;
    AppliedPick refused = PickOn(grid, a.state, "MJ:3:2:1", busy);
    EXPECT_FALSE(refused.events.taken);
    EXPECT_EQ(refused.state.SeledCount, 1);
    EXPECT_EQ(refused.state.TouchLocXR, a.state.TouchLocXR);
}

TEST(PickRuleTest, AChainBonusPaysWithThePairOutsideTheDifficultyMode) {
    const BoardGrid grid = PickBoard();
    PickState s;
    s.SeledCount = 1;
    s.TouchLocX0 = 5, s.TouchLocY0 = 1;  // C over the column
    s.KeepSelectTime = 1;
    s.KeepSelectCount = 3;
    struct Case {
        int selChallenge, score;
    };
    // The removal's 4 points, and a chain of four pays entry 2 (20 points).
    for (const Case c : {Case{0, 4}, Case{1, 24}, Case{2, 24}}) {
        SCOPED_TRACE(c.selChallenge);
        PickContext context;
        context.selChallenge = c.selChallenge;
        context.cardAmount = 40;
        const AppliedPick a = PickOn(grid, s, "MJ:4:3:3", context);
        EXPECT_TRUE(a.events.pairRemoved);
        EXPECT_TRUE(a.events.popup);
        EXPECT_EQ(CellXY(a.events.popupX, a.events.popupY), CellXY(3, 3));
        EXPECT_EQ(a.events.popupValue, 2);
        EXPECT_EQ(a.events.score, c.score);
        EXPECT_EQ(a.state.KeepSelectCount, 4);
    }
    EXPECT_EQ(ChainBonusPoints(1, -3), BonusTable[0].points);
    EXPECT_EQ(ChainBonusPoints(1, 99), BonusTable[BonusTableSize - 1].points);
}

TEST(BoardGridTest, DealOverBoardFreesALastPairThatWallsHoldApart) {
    // Each A boxed in by walls: no deal of the faces can join them, as on a
    // relax board whose last two tiles stand so.
    BoardGrid g = BoardGrid::FromText({".........", ".#-----#.", "#A#---#A#", ".#-----#.", ".........", "........."});
    ASSERT_EQ(g.CountPairs().count, 0);
    Random rand(5);
    g.Deal(rand);
    ASSERT_EQ(g.CountPairs().count, 0);

    const BoardGrid before = g;
    int attempts = 0;
    while (g.CountPairs().count == 0 && attempts < 10) {
        g.DealOverBoard(rand);
        ++attempts;
    }
    EXPECT_GE(g.CountPairs().count, 1) << "after " << attempts << " deals";
    int tiles = 0;
    for (int y = 0; y < 6; ++y)
        for (int x = 0; x < 9; ++x) {
            const cCells& was = before.cells[x][y];
            const cCells& now = g.cells[x][y];
            if (!IsTileIdx(was.Idx) && was.Idx != -1) {
                EXPECT_EQ(now.Idx, was.Idx) << x << "," << y;  // walls and cells outside the layout stay
            }
            if (IsTileIdx(now.Idx)) {
                EXPECT_TRUE(IsTileIdx(was.Idx) || was.Idx == -1) << "a tile left the layout at " << x << "," << y;
                EXPECT_EQ(now.Type, 0);
                ++tiles;
            }
        }
    EXPECT_EQ(tiles, 2);
}

}  // namespace
}  // namespace twinpath
