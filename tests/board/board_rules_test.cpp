// The grid rules of the board on a board object that is not in a scene:
// positions, level values, layouts, the deal buffer, the connection rule and
// the pair count.

#include <gtest/gtest.h>

#include <map>
#include <random>
#include <string>

#include "board/LevelValues.h"
#include "board/MakeCube.h"
#include "state/CrossSceneState.h"
#include "tests/support/ReferenceWalks.h"

namespace twinpath {
namespace {

// Drives one MakeCube directly: a test writes its fields and cells through TestFields and
// TestCells, calls a rule, then reads the outcome through view. The helpers build small boards
// from a fully walled or fully free frame, and the expected paths are checked against
// ReferenceWalks and PairCounter as well. GoogleTest makes a new fixture, and so a new cube, for
// each test, but the extents and the layout table are static members of BoardStatics and outlive
// it. A test therefore sets the extents it depends on, directly or through a Set call, before it
// computes positions or paths.
class BoardRulesTest : public ::testing::Test {
protected:
    // Runs after the cube member has been constructed, so the shared state is reset with the board
    // object already in place.
    void SetUp() override {
        ResetCrossSceneState();
        cube.view().BoardLog->SetQuiet(true);
    }

    // A board in the layout frame whose every cell (border ring included)
    // holds a wall, except the cells a test opens.
    void WallEverything() {
        // The frame has to be set first, because both loops below take their bounds from it. x
        // runs up to and including DefMaxX, while y stops one short of ExtDefMaxY.
        cube.SetLevelChallengeVal();
        for (int x = 0; x <= BoardStatics::DefMaxX; ++x)
            for (int y = 0; y < cube.TestFields().ExtDefMaxY; ++y) cube.TestCells()[x][y] = cCells{nullptr, nullptr, {}, {}, 0, -1, 1000};
    }
    // Changes only Idx, so an opened cell keeps Type -1 from the wall. Idx 0 is what makes a cell
    // free.
    void Open(int x, int y) { cube.TestCells()[x][y].Idx = 0; }
    // The default idx of 1 is enough where only occupied or free matters; tests that place several
    // tiles of a face pass separate numbers.
    void Tile(int x, int y, int face, int idx = 1) {
        cube.TestCells()[x][y].Idx = idx;
        cube.TestCells()[x][y].Type = face;
    }
    // An open layout frame: every cell free.
    void FreeEverything() {
        // Value-initialising the whole grid gives Idx 0 everywhere, so the cells outside the frame
        // are cleared along with those inside.
        cube.SetLevelChallengeVal();
        cube.TestCells() = CellGrid{};
    }
    // The cell of a corner point, from its world position.
    std::pair<int, int> CellOf(const Vec3& p) const {
        // Searches for the cell whose computed position matches, since the board keeps its corner
        // points only as world positions. The tolerance absorbs float rounding and is far smaller
        // than a cell step such as 0.27. The result for no match is (-99, -99), which differs from
        // every expected corner, even the (-1, -1) of a missing one.
        for (int x = 0; x <= BoardStatics::DefMaxX; ++x)
            for (int y = 0; y < cube.view().ExtDefMaxY; ++y)
                if (std::abs(cube.CaleLocPointX(x) - p.x) < 1e-4f && std::abs(cube.CaleLocPointY(y) - p.y) < 1e-4f)
                    return {x, y};
        return {-99, -99};
    }

    MakeCube cube;
    ReferenceWalks walks;
};

// The middle column sits at x = 0. DefMaxX 13 means columns 1 to 12 with the centre at 6.5, so
// column 1 lies 1 - 6.5 = -5.5 steps away; DefMaxX 12 puts the centre on column 6. Rows are
// shifted by a further 0.05 step and by ScrOffsetY.
TEST_F(BoardRulesTest, CellPositionsCentreTheTileArea) {
    cube.TestFields().MastStep = Vec3(0.27f, 0.37f, 0.1f);
    cube.TestFields().ScrOffsetY = -0.2f;
    BoardStatics::DefMaxX = 13;
    EXPECT_FLOAT_EQ(cube.CaleLocPointX(1), -5.5f * 0.27f);
    EXPECT_FLOAT_EQ(cube.CaleLocPointX(12), 5.5f * 0.27f);
    BoardStatics::DefMaxX = 12;
    EXPECT_FLOAT_EQ(cube.CaleLocPointX(6), 0.0f);
    EXPECT_FLOAT_EQ(cube.CaleLocPointX(1), -5.0f * 0.27f);
    BoardStatics::DefMaxY = 14;
    EXPECT_FLOAT_EQ(cube.CaleLocPointY(7), -0.2f - 0.05f * 0.37f);
    EXPECT_FLOAT_EQ(cube.CaleLocPointY(1), -0.2f - 6.05f * 0.37f);
    // 13 / 2 gives 6, not 6.5, so row 6 gets the same -0.05 step that row 7 had with DefMaxY 14.
    BoardStatics::DefMaxY = 13;  // the half is truncated
    EXPECT_FLOAT_EQ(cube.CaleLocPointY(6), -0.2f - 0.05f * 0.37f);
    // A far cell holds a zeroed record: free for paths, never a tile.
    EXPECT_EQ(cube.view().Cells[40][40].Idx, 0);
    EXPECT_EQ(cube.view().Cells[40][40].Cobj, nullptr);
}

// The aspect group is the first table row of its block, and the level is added to it: 0.75 gives
// group 8, so level 3 reads row 11. The modern flag picks the other column and row counts of a
// row.
TEST_F(BoardRulesTest, AspectGroupsSelectTheDifficultyRows) {
    struct Case {
        float rateWH;
        int level;
        bool modern;
        int columns, rows;
        float offsetY, scaleX;
    };
    const Case cases[] = {
        {0.74f, 0, false, 11, 12, 0.37f * -0.85f, 0.95f},       // exactly 0.74: group 0
        {0.51f, 3, false, 12, 13, 0.345f * -0.375f, 0.885f},    // exactly 0.51: group 0, Expert
        {1080.0f / 2400, 0, false, 11, 12, 0.37f * -0.85f, 0.95f},  // tall: rows 4..7
        {1080.0f / 2400, 1, true, 14, 15, 0.37f * -0.85f, 0.95f},
        {1536.0f / 2048, 0, true, 14, 12, 0.39f * -1.0f, 1.0f},  // wide: rows 8..11
        {1536.0f / 2048, 1, false, 12, 11, 0.39f * -0.5f, 0.95f},
        {1536.0f / 2048, 1, true, 15, 14, 0.39f * -1.15f, 1.0f},
        {1536.0f / 2048, 3, true, 16, 15, 0.355f * -0.625f, 0.915f},
        {0.5625f, 2, true, 15, 16, 0.37f * -0.85f, 0.95f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "RateWH " << c.rateWH << " level " << c.level << " modern " << c.modern);
        cube.TestFields().RateWH = c.rateWH;
        cube.TestFields().SelLevel = c.level;
        cube.TestFields().SelModern = c.modern;
        cube.TestFields().SelStyle = 1;
        cube.SetLevelNormalVal(0);
        // The extents follow from the counts: 11 columns and 12 rows give DefMaxX 12, DefMaxY 13,
        // ExtDefMaxY 15 and 132 cards.
        EXPECT_EQ(BoardStatics::DefMaxX, c.columns + 1);
        EXPECT_EQ(BoardStatics::DefMaxY, c.rows + 1);
        EXPECT_EQ(cube.view().ExtDefMaxY, c.rows + 3);
        EXPECT_EQ(cube.view().CardDefAmount, c.columns * c.rows);
        EXPECT_FLOAT_EQ(cube.view().ScrOffsetY, c.offsetY);
        EXPECT_FLOAT_EQ(cube.view().MastScale.x, c.scaleX);
        EXPECT_FLOAT_EQ(cube.view().HintScale.z, cube.view().MastScale.z * 1.1f);
        EXPECT_EQ(cube.view().MaxCardStyle, 42);
    }
    // Both limits belong to the middle group, so the smallest step above 0.74 or below 0.51
    // already changes it.
    EXPECT_EQ(AspectGroup(0.7400001f), 8);
    EXPECT_EQ(AspectGroup(0.5099999f), 4);
}

// Both forms end in the same stored codes: '.' for a tile, 'x' for a wall, 's' for an empty cell,
// and 'y' in column 0 of the row after the last. Text columns are stored from 1 but rows from 0,
// so in ".xwX." of row 1 the 'x' lands at [2][1] as '.'.
TEST_F(BoardRulesTest, LayoutFormsAreToldApartByAnS) {
    struct Case {
        const char* text;
        int tiles;
        std::map<std::pair<int, int>, int> cells;  // [x, y] -> code
    };
    const Case cases[] = {
        // Form X: 'x' tile, 'w' wall, a capital 'X' (or anything else) empty.
        {"....-.xwX.-z", 1, {{{2, 1}, '.'}, {{3, 1}, 'x'}, {{4, 1}, 's'}, {{0, 2}, 'y'}, {{5, 1}, 's'}, {{6, 1}, 0}}},
        // A single 's' after the 'z' makes it form S: '.' tiles, 'x' walls.
        {"....-.xwX.-zs", 8, {{{1, 0}, '.'}, {{2, 1}, 'x'}, {{3, 1}, '.'}, {{4, 1}, '.'}, {{0, 2}, 'y'}}},
        // Form S with its empty cells.
        {"ss..-z", 2, {{{1, 0}, 's'}, {{3, 0}, '.'}, {{0, 1}, 'y'}}},
        {"", 0, {{{1, 0}, 0}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        BoardStatics::Grid grid{};
        EXPECT_EQ(ReadLayout(c.text, grid, *cube.view().BoardLog), c.tiles);
        for (const auto& [cell, code] : c.cells) EXPECT_EQ(grid[cell.first][cell.second], code);
    }
}

TEST_F(BoardRulesTest, OversizedLayoutStaysInsideTheGrid) {
    // Without an 's' in the text this is the form where 'x' is a tile, so every 'x' that fits the
    // grid adds to the count.
    std::string text(70, 'x');  // one row longer than the grid is wide
    for (int r = 0; r < 60; ++r) text += "-x";
    text += "-z";
    BoardStatics::Grid grid{};
    const int tiles = ReadLayout(text, grid, *cube.view().BoardLog);
    EXPECT_EQ(tiles, 49 + 49);  // row 0 columns 1..49, then column 1 of rows 1..49
    EXPECT_EQ(grid[49][0], '.');
    EXPECT_EQ(grid[1][49], '.');
    EXPECT_TRUE(cube.view().BoardLog->Contains("ignored"));
}

TEST_F(BoardRulesTest, TableEntriesReadWithTheirShapes) {
    struct Case {
        int mode, diff, level, tiles;
    };
    // The first entries hold 40 and 50 tiles.
    for (const Case& c : {Case{1, 0, 0, 40}, Case{1, 1, 0, 50}, Case{2, 0, 0, -1}}) {
        // Clearing the table for each case keeps the end mark of one entry from passing for that
        // of the next.
        BoardStatics::DefLocTab = {};
        cube.TestFields().SelChallenge = c.mode;
        const int tiles = cube.CopyLevelBuffer0(c.diff, c.level);
        // -1 marks a case whose exact count is left open; it still has to be even, because tiles
        // leave the board in pairs.
        if (c.tiles >= 0) {
            EXPECT_EQ(tiles, c.tiles);
        }
        EXPECT_EQ(tiles % 2, 0);
        EXPECT_EQ(BoardStatics::DefLocTab[0][14], 'y');  // the end mark after row 13
    }
    // Relax entry 0 holds walls where its 'w' stand.
    EXPECT_EQ(BoardStatics::DefLocTab[4][6], 'x');
    // Entry 4 of the first challenge set has only 13 rows.
    BoardStatics::DefLocTab = {};
    cube.TestFields().SelChallenge = 1;
    cube.CopyLevelBuffer0(0, 4);
    // Thirteen rows fill indexes 0 to 12, which puts the end mark at 13. The rest of that row
    // keeps the zeros of the cleared table.
    EXPECT_EQ(BoardStatics::DefLocTab[0][13], 'y');
    for (int x = 1; x <= 12; ++x) EXPECT_EQ(BoardStatics::DefLocTab[x][13], 0);
    EXPECT_EQ(PlayStatus::MessTextString, "");
}

TEST_F(BoardRulesTest, TimeLimitFollowsTheFactorTable) {
    cube.TestFields().SelChallDiff = 0;
    cube.TestFields().CardDefAmount = 64;
    // The limit is a factor per tile plus 10. Level 0 gives 4.0 * 1.2 * 64 + 10 = 317.2; level 12
    // comes to 2.64 per tile, 2.64 * 64 + 10 = 178.96. Levels on either side of the set share 1.44
    // per tile, which is 102.16.
    EXPECT_FLOAT_EQ(cube.CaleRunMaxTime(0), 4.0f * 1.2f * 64 + 10);
    EXPECT_NEAR(cube.CaleRunMaxTime(12), 178.96f, 1e-3f);
    EXPECT_FLOAT_EQ(LimitTimeTable()[14], 1.9f);
    EXPECT_FLOAT_EQ(LimitTimeTable()[219], 1.7f);
    EXPECT_FLOAT_EQ(LimitTimeTable()[379], 1.1f);
    EXPECT_FLOAT_EQ(cube.CaleRunMaxTime(220), 1.44f * 64 + 10);  // beyond the set
    EXPECT_FLOAT_EQ(cube.CaleRunMaxTime(-1), 1.44f * 64 + 10);   // the layout file
}

TEST_F(BoardRulesTest, DealBufferHoldsFacesInPairs) {
    cube.TestFields().CardDefAmount = 132;
    cube.TestFields().MaxCardStyle = 34;
    cube.RandomInitval();
    std::map<int, int> perFace;
    // Counts only the slots in use, as many as there are cards.
    for (int k = 0; k < 132; ++k) ++perFace[cube.view().TabDefBuf[k]];
    int four = 0, two = 0;
    for (auto& [face, n] : perFace) {
        EXPECT_GE(face, 0);
        EXPECT_LT(face, 34);
        four += n == 4;
        two += n == 2;
    }
    // One pair of each of the 34 faces takes 68 slots, and the other 64 hold a second pair of 32
    // faces. So 32 faces appear four times and 2 appear twice: 128 + 4 = 132.
    EXPECT_EQ(four, 32);
    EXPECT_EQ(two, 2);
    EXPECT_EQ(PlayStatus::CardAmount, 132);
    for (int i = 0; i < 34; ++i) EXPECT_EQ(cube.view().TabDefInit[i], i);
}

TEST_F(BoardRulesTest, PairCountIsGreedyInScanOrder) {
    // A(2,2) joins B(4,2) and C(2,4); D(4,4) joins only B.
    WallEverything();
    // A-C and B-D together would make two pairs, but the scan goes row by row and meets B before
    // C. A is spent on B, and C and D have walls between them, so the count is 1.
    Tile(2, 2, 0, 1), Tile(4, 2, 0, 2), Tile(2, 4, 0, 3), Tile(4, 4, 0, 4);
    Open(3, 2), Open(2, 3), Open(4, 3);
    // CaleMatch takes the second cell first and each row before its column: y2, x2, y1, x1.
    EXPECT_EQ(cube.CaleMatch(4, 2, 2, 2), 1);  // A-C
    EXPECT_EQ(cube.CaleMatch(4, 4, 2, 4), 1);  // B-D
    EXPECT_EQ(cube.CaleMatch(4, 4, 2, 2), 0);  // A-D
    // Face 0 is the expected result, so a different starting value shows that the count really
    // writes it.
    cube.TestFields().enPairSel1 = cube.TestFields().enPairSel2 = 7;
    EXPECT_EQ(cube.CheckEnPairAmount(), 1);
    EXPECT_EQ(BoardStatics::enPairAmounmt, 1);
    EXPECT_EQ(std::make_pair(cube.view().enPairHitX1, cube.view().enPairHitY1), std::make_pair(2, 2));
    EXPECT_EQ(std::make_pair(cube.view().enPairHitX2, cube.view().enPairHitY2), std::make_pair(4, 2));
    EXPECT_EQ(cube.view().enPairSel1, 0);
    const PairCount walked = walks.CheckEnPairAmountReference(cube.Grid());
    EXPECT_EQ(walked.count, 1);
    EXPECT_EQ(std::make_pair(walked.x1, walked.y1), std::make_pair(2, 2));
    EXPECT_EQ(std::make_pair(walked.x2, walked.y2), std::make_pair(4, 2));
    // No pair left: the remembered cells are -1, the faces stay.
    Tile(4, 2, 1, 2);
    Tile(2, 4, 2, 3);
    // A and D still share face 0 but cannot be joined, and B and C now have faces of their own.
    // The remembered face stays at the 0 of the count before, so it means something only when a
    // pair was found.
    EXPECT_EQ(cube.CheckEnPairAmount(), 0);
    EXPECT_EQ(cube.view().enPairHitX1, -1);
    EXPECT_EQ(cube.view().enPairHitY2, -1);
    EXPECT_EQ(cube.view().enPairSel1, 0);
    EXPECT_EQ(walks.CheckEnPairAmountReference(cube.Grid()).count, 0);
}

TEST_F(BoardRulesTest, ConnectionRuleFindsCornersInItsWalkOrder) {
    struct Case {
        const char* what;
        bool openBoard;                       // everything free, else everything walled
        std::vector<std::pair<int, int>> open;  // cells opened on a walled board
        std::vector<std::pair<int, int>> block;  // cells occupied on an open board
        int x1, y1, x2, y2;                   // first cell, second cell
        int result;
        std::pair<int, int> corner0, corner1;
    };
    // The straight column from (5, 3) to (5, 7) is open here too, yet the walk tries the right
    // side first and returns the path with corners (6, 3) and (6, 7).
    std::vector<std::pair<int, int>> rightDetour{{5, 4}, {5, 5}, {5, 6}};
    for (int y = 3; y <= 7; ++y) rightDetour.push_back({6, y});
    // The same cells without (6, 3). The step to the right now meets a wall, so the straight way
    // up wins, and both corners are its first cell, (5, 4).
    std::vector<std::pair<int, int>> upFirst{{5, 4}, {5, 5}, {5, 6}};
    for (int y = 4; y <= 7; ++y) upFirst.push_back({6, y});
    // These tiles close the last tile row and the last tile column between the two ends, which
    // leaves only the border ring beyond them for the path.
    std::vector<std::pair<int, int>> row13, column12;
    for (int x = 3; x <= 9; ++x) row13.push_back({x, 13});
    for (int y = 3; y <= 8; ++y) column12.push_back({12, y});
    const Case cases[] = {
        {"neighbours", false, {}, {}, 4, 5, 5, 5, 2, {-1, -1}, {-1, -1}},
        {"straight", false, {{3, 3}, {4, 3}, {5, 3}}, {}, 2, 3, 6, 3, 1, {3, 3}, {3, 3}},
        {"detour to the right first", false, rightDetour, {}, 5, 3, 5, 7, 1, {6, 3}, {6, 7}},
        {"upward walk when the sides are taken", false, upFirst, {}, 5, 3, 5, 7, 1, {5, 4}, {5, 4}},
        {"two turns before one", true, {}, {}, 1, 1, 4, 5, 1, {2, 1}, {2, 5}},
        {"through row 14", true, {}, row13, 2, 13, 10, 13, 1, {2, 14}, {10, 14}},
        {"through column 13", true, {}, column12, 12, 2, 12, 9, 1, {13, 2}, {13, 9}},
        {"three turns", false, {{3, 2}, {3, 3}, {4, 3}, {5, 3}, {5, 4}}, {}, 2, 2, 6, 4, 0, {-1, -1}, {-1, -1}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        if (c.openBoard) {
            FreeEverything();
            // The face and number have no bearing on the path; a tile number is enough to make the
            // cell block.
            for (auto [x, y] : c.block) Tile(x, y, 9, 50);
        } else {
            WallEverything();
            for (auto [x, y] : c.open) Open(x, y);
        }
        // The end cells go in after the board is laid out, since both layouts overwrite the whole
        // frame.
        Tile(c.x1, c.y1, 0, 1);
        Tile(c.x2, c.y2, 0, 2);
        EXPECT_EQ(cube.CaleMatch(c.y2, c.x2, c.y1, c.x1), c.result);
        PairCounter counter;
        counter.Prepare(cube.view().Cells, cube.Extents());
        // The counter answers only whether the cells join, so results 1 and 2 both count as true.
        EXPECT_EQ(counter.Connected(c.x1, c.y1, c.x2, c.y2), c.result > 0);
        // Only result 1 carries track points, always two, equal on a straight line. The cube is
        // shared by all cases, so the zero count also shows that points of an earlier case do not
        // linger.
        if (c.result == 1) {
            EXPECT_EQ(cube.view().TrackPosCount, 2);
            EXPECT_EQ(CellOf(cube.view().TrackPos0), c.corner0);
            EXPECT_EQ(CellOf(cube.view().TrackPos1), c.corner1);
        } else {
            EXPECT_EQ(cube.view().TrackPosCount, 0);
        }
    }
}

TEST_F(BoardRulesTest, WallsBlockAndRemovedCellsAreFree) {
    WallEverything();
    Tile(2, 2, 0, 1), Tile(4, 2, 0, 2);
    EXPECT_EQ(cube.CaleMatch(2, 4, 2, 2), 0);  // a wall between them
    // Only Idx changes in these steps while Type stays -1, so it is the number alone that decides
    // whether a cell is free.
    cube.TestCells()[3][2].Idx = -1;                  // a removed tile
    EXPECT_EQ(cube.CaleMatch(2, 4, 2, 2), 1);
    cube.TestCells()[3][2].Idx = 7;                   // a tile
    EXPECT_EQ(cube.CaleMatch(2, 4, 2, 2), 0);
}

TEST_F(BoardRulesTest, CellIsReadFromCubeNames) {
    struct Case {
        const char* name;
        bool ok;
        int x, y;
    };
    const Case cases[] = {
        {"MJ:0:1:1", true, 1, 1},      {"MJ:12:7:12", true, 7, 12},  {"MI:140:12:3", true, 12, 3},
        {"WJ:3:10:13", true, 10, 13},  {"MJMask0", false, 0, 0},     {"MJ:0:1:", false, 0, 0},
        {"MJ:0::", false, 0, 0},       {"MJ:", false, 0, 0},         {"", false, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A value no cube name here holds, so a rejected name can be seen to leave the earlier
        // touch column alone.
        cube.TestFields().SelCycle.TouchLocXR = cube.TestFields().SelCycle.TouchLocYR = -5;
        EXPECT_EQ(cube.GetTouchedIndexXY(c.name), c.ok);
        if (c.ok) {
            EXPECT_EQ(cube.view().SelCycle.TouchLocXR, c.x);
            EXPECT_EQ(cube.view().SelCycle.TouchLocYR, c.y);
        } else {
            EXPECT_EQ(cube.view().SelCycle.TouchLocXR, -5);
        }
    }
}

// Random boards of every size the game builds, with walls and removed cells:
// the game's pair count must give what the step-by-step walks give.
TEST_F(BoardRulesTest, FastPairCountAgreesWithTheWalks) {
    // The fixed seed repeats the same boards on every run. The numbers are taken with % from the
    // engine itself, whose sequence the standard fixes, unlike that of the library distributions.
    std::mt19937 rng(20261223);
    struct Size {
        int columns, rows;
    };
    std::vector<Size> sizes{{12, 13}};
    for (const NormalLevelRow& r : NormalLevelTable()) {
        sizes.push_back({r.columns, r.rows});
        sizes.push_back({r.modernColumns, r.modernRows});
    }
    PairCounter counter;
    int boards = 0, pairsSeen = 0, probes = 0;
    for (int round = 0; round < 2500; ++round) {
        const Size s = sizes[rng() % sizes.size()];
        // Sets the frame by hand with the same sums the level values use: 12 columns and 13 rows
        // give 13, 14 and 16.
        BoardStatics::DefMaxX = s.columns + 1;
        BoardStatics::DefMaxY = s.rows + 1;
        cube.TestFields().ExtDefMaxY = s.rows + 3;
        cube.TestFields().MastStep = Vec3(0.27f, 0.37f, 0.1f);
        // Removes what a larger board of an earlier round may have left outside the new frame.
        cube.TestCells() = CellGrid{};
        const int faces = 2 + static_cast<int>(rng() % 41);
        const int fill = static_cast<int>(rng() % 100);   // percent of cells with tiles
        const int walls = static_cast<int>(rng() % 15);  // percent walls
        int idx = 1;
        for (int y = 1; y <= s.rows; ++y)
            for (int x = 1; x <= s.columns; ++x) {
                // One roll settles the cell. With walls 10 and fill 50, rolls 0 to 9 make a wall
                // and 10 to 59 a tile; above that, multiples of 3 make a removed cell and the
                // others stay free. When the two add up to 100 or more, no cell is left open.
                const int roll = static_cast<int>(rng() % 100);
                cCells& c = cube.TestCells()[x][y];
                if (roll < walls) {
                    c.Idx = 1000 + idx, c.Type = -1;
                } else if (roll < walls + fill) {
                    c.Idx = idx++, c.Type = static_cast<int>(rng() % faces);
                } else if (roll % 3 == 0) {
                    // The removed cell keeps a face, so a count that looked at Type without Idx
                    // would find pairs that are not there.
                    c.Idx = -1, c.Type = static_cast<int>(rng() % faces);  // removed
                }
            }
        const int fast = cube.CheckEnPairAmount();
        const PairCount walked = walks.CheckEnPairAmountReference(cube.Grid());
        ASSERT_EQ(fast, walked.count) << "board " << round;
        ASSERT_EQ(cube.view().enPairHitX1, walked.x1);
        ASSERT_EQ(cube.view().enPairHitY1, walked.y1);
        ASSERT_EQ(cube.view().enPairHitX2, walked.x2);
        ASSERT_EQ(cube.view().enPairHitY2, walked.y2);
        // Without a pair the board keeps the faces of an earlier count, so they can be compared
        // only when one was found.
        if (fast > 0) {
            ASSERT_EQ(cube.view().enPairSel1, walked.sel1);
            ASSERT_EQ(cube.view().enPairSel2, walked.sel2);
        }
        // And cell by cell, for pairs of any two free-or-tile cells.
        counter.Prepare(cube.view().Cells, cube.Extents());
        for (int k = 0; k < 20; ++k) {
            // The cells are drawn from the tile area whatever they hold, so the walks are also
            // compared between ends that are not tiles.
            const int x1 = 1 + static_cast<int>(rng() % s.columns), y1 = 1 + static_cast<int>(rng() % s.rows);
            const int x2 = 1 + static_cast<int>(rng() % s.columns), y2 = 1 + static_cast<int>(rng() % s.rows);
            if (x1 == x2 && y1 == y2) continue;
            const int game = cube.CaleMatch(y2, x2, y1, x1);
            const Connection reference = walks.CaleMatchReference(cube.Grid(), y2, x2, y1, x1);
            ASSERT_EQ(game, reference.result);
            // Has to be read before the next CaleMatch, which replaces the track points.
            ASSERT_EQ(cube.view().TrackPosCount, game == 1 ? 2 : 0);
            if (game == 1) {
                ASSERT_EQ(cube.view().TrackPos0, Vec3(cube.CaleLocPointX(reference.cornerX0), cube.CaleLocPointY(reference.cornerY0), 0));
                ASSERT_EQ(cube.view().TrackPos1, Vec3(cube.CaleLocPointX(reference.cornerX1), cube.CaleLocPointY(reference.cornerY1), 0));
            }
            ASSERT_EQ(counter.Connected(x1, y1, x2, y2), game > 0)
                << "board " << round << " (" << x1 << "," << y1 << ")-(" << x2 << "," << y2 << ")";
            ++probes;
        }
        ++boards;
        pairsSeen += fast;
    }
    // Asks for more than one pair per board on average; boards that were nearly all empty or
    // blocked would make the agreement above say little.
    EXPECT_GT(pairsSeen, boards);  // the boards were not all trivial
    EXPECT_GT(probes, 0);
}

}  // namespace
}  // namespace twinpath
