// The solver on grids written as text: what it proves, what it gives up on,
// and that its move list is a game the board's own connection test allows.

#include <gtest/gtest.h>

#include <map>
#include <random>
#include <string>
#include <string_view>
#include <vector>

#include "board/BoardGrid.h"
#include "board/DealSolver.h"
#include "board/MakeCube.h"
#include "state/CrossSceneState.h"

namespace twinpath {
namespace {

// Plays `moves` on a copy of `grid` with the board's connection test; an
// empty text when every move was legal and the board ends empty.
std::string Replay(BoardGrid grid, const std::vector<SolverMove>& moves) {
    // The grid comes in by value, so the removals stay in this copy, and each move is tested on
    // the position its forerunners left behind.
    for (std::size_t i = 0; i < moves.size(); ++i) {
        const SolverMove& m = moves[i];
        const cCells& a = grid.cells[m.x1][m.y1];
        const cCells& b = grid.cells[m.x2][m.y2];
        const std::string at = "move " + std::to_string(i) + " (" + std::to_string(m.x1) + "," +
                               std::to_string(m.y1) + ")-(" + std::to_string(m.x2) + "," + std::to_string(m.y2) + ")";
        // Looking at Idx before Type turns down walls, free cells and tiles an earlier move
        // already took.
        if (!IsTileIdx(a.Idx) || !IsTileIdx(b.Idx)) return at + ": not two tiles";
        // A move naming one cell twice would pass the face test, so the addresses are compared as
        // well.
        if (&a == &b || a.Type != b.Type) return at + ": not the same face";
        if (grid.Connect(m.x1, m.y1, m.x2, m.y2).result == 0) return at + ": not connected";
        grid.RemovePair(m.x1, m.y1, m.x2, m.y2);
    }
    // Scans the full storage, not just the grid's extents, so a tile outside the playing area
    // counts as left over too.
    for (int x = 0; x < GridSize; ++x)
        for (int y = 0; y < GridSize; ++y)
            if (IsTileIdx(grid.cells[x][y].Idx)) return "a tile is left at (" + std::to_string(x) + "," + std::to_string(y) + ")";
    return "";
}

TEST(DealSolverTest, ProvesOrRefutesSmallPositions) {
    struct Case {
        const char* what;
        std::vector<std::string_view> text;
        SolveOutcome outcome;
    };
    // A path may turn twice at most. In the plain cross, A at (1,1) can leave by the ring to (0,1)
    // and (0,2), but B at (1,2) then bars the way to (2,2). With two more A's, order decides:
    // (2,2)-(4,2) goes first, then (1,1)-(4,1) over the top row, and the B's meet through the
    // emptied (2,2). Taking (4,1)-(4,2) first would leave the bare cross.
    const Case cases[] = {
        {"nothing to clear", {"....", "....", "....", "...."}, SolveOutcome::Cleared},
        {"neighbours, then a straight path", {"......", ".ABBA.", "......", "......"}, SolveOutcome::Cleared},
        {"a crossed pair in a 2x2 blocks itself", {"....", ".AB.", ".BA.", "....", "...."}, SolveOutcome::Stuck},
        {"crossed, but a third face opens nothing", {"......", ".AB.C.", ".BA.C.", "......", "......"},
         SolveOutcome::Stuck},
        {"crossed, with two more of one face the cross opens",
         {"......", ".AB.A.", ".BA.A.", "......", "......"}, SolveOutcome::Cleared},
        {"walled in for good", {"#####", "#A#A#", "#####", "#####"}, SolveOutcome::Stuck},
        {"over a wall through the top ring row", {".....", ".A#A.", ".###.", ".....", "....."},
         SolveOutcome::Cleared},
        {"under a wall through the bottom ring rows", {".....", ".###.", ".A#A.", ".....", "....."},
         SolveOutcome::Cleared},
        {"walls leave three turns only",
         {"########", "########", "##A.####", "###...##", "#####.A#", "########", "########"},
         SolveOutcome::Stuck},
        {"a removed tile opens the way", {"#####", "#A-A#", "#####", "#####"}, SolveOutcome::Cleared},
        {"an odd face can never finish", {"......", ".AAA..", "......", "......"}, SolveOutcome::Stuck},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const BoardGrid g = BoardGrid::FromText(c.text);
        const SolveResult r = DealSolver::Solve(g);
        EXPECT_EQ(SolveOutcomeName(r.outcome), std::string(SolveOutcomeName(c.outcome)));
        if (r.outcome == SolveOutcome::Cleared) {
            EXPECT_EQ(Replay(g, r.moves), "");
        } else {
            // A search that fails must not hand back the moves it tried on the way.
            EXPECT_TRUE(r.moves.empty());
        }
    }
}

// Every order of removals, without pruning or ordering: the answer the
// solver must give.
class Exhaustive {
public:
    // Depth-first search that removes a pair, recurses and puts the pair back, so the caller's
    // grid is unchanged on return.
    bool Clearable(BoardGrid& g) {
        // The key records only which cells still hold a tile. That identifies a position because
        // faces and walls stay fixed while one board is searched.
        std::string key;
        std::vector<std::pair<int, int>> tiles;
        for (int y = 0; y < g.extents.ExtDefMaxY; ++y)
            for (int x = 0; x <= g.extents.DefMaxX; ++x) {
                key += IsTileIdx(g.cells[x][y].Idx) ? '1' : '0';
                if (IsTileIdx(g.cells[x][y].Idx)) tiles.push_back({x, y});
            }
        if (tiles.empty()) return true;
        if (const auto it = seen_.find(key); it != seen_.end()) return it->second;
        bool found = false;
        for (std::size_t i = 0; i < tiles.size() && !found; ++i)
            for (std::size_t j = i + 1; j < tiles.size() && !found; ++j) {
                const auto [x1, y1] = tiles[i];
                const auto [x2, y2] = tiles[j];
                cCells& a = g.cells[x1][y1];
                cCells& b = g.cells[x2][y2];
                if (a.Type != b.Type || g.Connect(x1, y1, x2, y2).result == 0) continue;
                // RemovePair overwrites both Idx values, so they are saved here and restored after
                // the recursion. Only Idx is restored: should RemovePair ever change more, later
                // pairs would be tried on a damaged grid.
                const int ia = a.Idx, ib = b.Idx;
                g.RemovePair(x1, y1, x2, y2);
                found = Clearable(g);
                a.Idx = ia, b.Idx = ib;
            }
        seen_[key] = found;
        return found;
    }

private:
    // Valid for a single starting board, since the key leaves out faces and walls. Another board
    // needs a new object.
    std::map<std::string, bool> seen_;
};

TEST(DealSolverTest, AgreesWithEveryOrderOnRandomSmallBoards) {
    // A fixed seed lets a failing round be repeated with the same standard library.
    std::mt19937 rng(20261225);
    int cleared = 0, stuck = 0;
    for (int round = 0; round < 600; ++round) {
        // At most 6 x 3 cells, so no more than 18 tiles and nine removals deep, which keeps the
        // exhaustive search affordable.
        const int cols = 2 + static_cast<int>(rng() % 5), rows = 1 + static_cast<int>(rng() % 3);
        const int faces = 1 + static_cast<int>(rng() % 4);
        // Tile cells in pairs of faces, a few walls, a few free cells.
        std::vector<std::string> lines(rows + 3, std::string(cols + 2, '.'));
        std::vector<std::pair<int, int>> spots;
        for (int y = 1; y <= rows; ++y)
            for (int x = 1; x <= cols; ++x) {
                // Of ten rolls, 0 makes a wall, 1 leaves the cell free and 2 to 9 make it a tile
                // spot.
                const unsigned roll = rng() % 10;
                if (roll == 0)
                    lines[y][x] = '#';
                else if (roll > 1)
                    spots.push_back({x, y});
            }
        std::shuffle(spots.begin(), spots.end(), rng);
        // Tiles are dealt in twos, so an odd last spot is dropped and its cell stays free.
        if (spots.size() % 2) spots.pop_back();
        for (std::size_t k = 0; k < spots.size(); ++k)
            lines[spots[k].second][spots[k].first] = static_cast<char>('A' + (k / 2) % faces);
        // These views point into lines, which must stay alive and unchanged while they are in use.
        std::vector<std::string_view> text(lines.begin(), lines.end());
        BoardGrid g = BoardGrid::FromText(text);

        std::string shown;
        for (const std::string& l : lines) shown += l + "\n";
        SCOPED_TRACE(shown);
        const SolveResult r = DealSolver::Solve(g, {1000000, 0.0});
        // A search that gave up has no answer to compare, so the round stops here.
        ASSERT_NE(r.outcome, SolveOutcome::GaveUp);
        Exhaustive all;
        // Clearable works on the grid it is given; g is kept apart for the replay below.
        BoardGrid copy = g;
        EXPECT_EQ(r.outcome == SolveOutcome::Cleared, all.Clearable(copy));
        if (r.outcome == SolveOutcome::Cleared) {
            EXPECT_EQ(Replay(g, r.moves), "");
            ++cleared;
        } else {
            ++stuck;
        }
    }
    // The boards drawn hold both kinds, or the comparison shows little.
    EXPECT_GT(cleared, 0);
    EXPECT_GT(stuck, 0);
}

TEST(DealSolverTest, GivesUpOnItsBoundAndSaysSo) {
    // A full board of many faces: more than one position to look at.
    std::vector<std::string> lines(9, std::string(12, '.'));
    std::mt19937 rng(3);
    std::vector<char> faces;
    // Thirty pairs over 20 faces: k = 0 and 1 give A, k = 40 and 41 give A again. So A to J have
    // four tiles each and K to T two.
    for (int k = 0; k < 60; ++k) faces.push_back(static_cast<char>('A' + (k / 2) % 20));
    std::shuffle(faces.begin(), faces.end(), rng);
    int k = 0;
    for (int y = 1; y <= 6; ++y)
        for (int x = 1; x <= 10; ++x) lines[y][x] = faces[k++];
    const std::vector<std::string_view> text(lines.begin(), lines.end());
    const BoardGrid g = BoardGrid::FromText(text);
    // With a bound of one position the search must stop early, and GaveUp keeps that distinct from
    // a proven Stuck.
    const SolveResult bounded = DealSolver::Solve(g, {1, 0.0});
    EXPECT_EQ(bounded.outcome, SolveOutcome::GaveUp);
    EXPECT_TRUE(bounded.moves.empty());
    // With room to search it decides, and a clearing answer replays.
    const SolveResult full = DealSolver::Solve(g, {1000000, 0.0});
    // Either verdict is accepted, as the test does not know beforehand whether this shuffle can be
    // cleared.
    ASSERT_NE(full.outcome, SolveOutcome::GaveUp);
    if (full.outcome == SolveOutcome::Cleared) {
        EXPECT_EQ(Replay(g, full.moves), "");
    }
}

// The board with the option on: a stuck deal is drawn again, and when the
// budget is spent the deal stands and the log says so (not a silent pass).
TEST(DealSolverTest, TheBoardKeepsAStuckDealOnlyWhenItsDrawsRunOut) {
    // The board limits set below are statics that outlast a test, so this one starts from reset
    // state.
    ResetCrossSceneState();
    MakeCube cube;
    cube.view().BoardLog->SetQuiet(true);
    const BoardGrid crossed = BoardGrid::FromText({"....", ".AB.", ".BA.", "....", "...."});
    // Cells and limits must describe the same grid, so all three limits are copied along with the
    // cells.
    cube.TestCells() = crossed.cells;
    BoardStatics::DefMaxX = crossed.extents.DefMaxX;
    BoardStatics::DefMaxY = crossed.extents.DefMaxY;
    cube.TestFields().ExtDefMaxY = crossed.extents.ExtDefMaxY;

    // False asks the caller for another draw; the first argument is the draw's index, counted from
    // 0.
    EXPECT_FALSE(cube.KeepDeal(0, "deal"));
    EXPECT_EQ(cube.view().LastSolve.outcome, SolveOutcome::Stuck);
    // The index of the last draw allowed. There KeepDeal returns true even for a stuck deal, and
    // the log gives the count, last + 1.
    const int last = MakeCubeFields::SolvableBudget.maxDraws - 1;
    EXPECT_TRUE(cube.KeepDeal(last, "deal"));
    EXPECT_TRUE(cube.view().BoardLog->Contains("Solvable deals: no deal of " + std::to_string(last + 1) + " draws"));

    // Same size as the crossed grid, so the limits set above still fit and only the cells are
    // replaced.
    const BoardGrid open = BoardGrid::FromText({"....", ".AB.", ".AB.", "....", "...."});
    cube.TestCells() = open.cells;
    EXPECT_TRUE(cube.KeepDeal(0, "reshuffle"));
    EXPECT_EQ(cube.view().LastSolve.outcome, SolveOutcome::Cleared);
    // Index 0 counts as one draw; the earlier calls on this cube add nothing to it.
    EXPECT_EQ(cube.view().LastSolveDraws, 1);
}

}  // namespace
}  // namespace twinpath
