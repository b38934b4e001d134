// The pair count and the connection test on the largest board the game
// builds (modern option, 16 x 15 tiles, 42 faces), from full to half cleared:
// the step-by-step walks with their search marks against the game's count.

#include <benchmark/benchmark.h>

#include <random>
#include <vector>

#include "board/MakeCube.h"
#include "state/CrossSceneState.h"
#include "tests/support/ReferenceWalks.h"

namespace twinpath {
namespace {

// A filled board, thinned to the wanted share, with the list of tile pairs for the connection
// tests. All the work is in the constructor, so the benchmarks build it before their timed loops.
struct LargestBoard {
    MakeCube cube;
    ReferenceWalks walks;
    // Each pair is listed once, with the cell that comes first in row order in front.
    std::vector<std::array<int, 4>> sameFacePairs;  // x1, y1, x2, y2

    explicit LargestBoard(int clearedPercent) {
        cube.view().BoardLog->SetQuiet(true);
        cube.TestFields().RateWH = 0.75f;  // wide screen, modern Expert: 16 x 15
        cube.TestFields().SelLevel = 3;
        cube.TestFields().SelModern = true;
        cube.TestFields().SelStyle = 1;
        cube.SetLevelNormalVal(0);
        cube.RandomInitval();
        int k = 0;
        // Tiles start at index 1 in both directions. Rows are filled one after another: with 16
        // columns, the cell x = 1, y = 2 gets k = 16, so Idx 17 and the face TabDefBuf[16].
        for (int y = 1; y < BoardStatics::DefMaxY; ++y)
            for (int x = 1; x < BoardStatics::DefMaxX; ++x) {
                cube.TestCells()[x][y].Idx = k + 1;
                cube.TestCells()[x][y].Type = cube.TestFields().TabDefBuf[k++];
            }
        cube.RandomStartup(true);
        // Clear whole pairs of faces until the share is reached.
        std::mt19937 rng(7);
        // Counted in tiles, not pairs: 25 percent of 240 is 60 tiles, or 30 pairs. Since removed
        // grows by two, an odd target is passed by one.
        const int target = cube.view().CardDefAmount * clearedPercent / 100;
        for (int removed = 0; removed < target;) {
            const int x = 1 + static_cast<int>(rng() % (BoardStatics::DefMaxX - 1));
            const int y = 1 + static_cast<int>(rng() % (BoardStatics::DefMaxY - 1));
            cCells& a = cube.TestCells()[x][y];
            // A cell that is already empty costs only another random draw; removed stays as it is.
            if (!IsTileIdx(a.Idx)) continue;
            // The break below leaves only the inner loop. The test of a.Idx, which is -1 once a
            // partner is found, ends the outer one; without it the same tile would take further
            // partners with it.
            for (int y2 = 1; y2 < BoardStatics::DefMaxY && a.Idx > 0; ++y2)
                for (int x2 = 1; x2 < BoardStatics::DefMaxX; ++x2) {
                    cCells& b = cube.TestCells()[x2][y2];
                    // The address test keeps a tile from being paired with itself. Whether the two
                    // could be connected in play does not matter here.
                    if (&a != &b && IsTileIdx(b.Idx) && b.Type == a.Type) {
                        a.Idx = b.Idx = -1;
                        removed += 2;
                        break;
                    }
                }
        }
        for (int y1 = 0; y1 < BoardStatics::DefMaxY; ++y1)
            for (int x1 = 0; x1 < BoardStatics::DefMaxX; ++x1)
                for (int y2 = 0; y2 < BoardStatics::DefMaxY; ++y2)
                    for (int x2 = 0; x2 < BoardStatics::DefMaxX; ++x2) {
                        const cCells& a = cube.view().Cells[x1][y1];
                        const cCells& b = cube.view().Cells[x2][y2];
                        // The order test drops a cell against itself and the second copy of each
                        // pair: (3,1) with (5,1) is kept, (5,1) with (3,1) is not. Four tiles of
                        // one face give 6 pairs.
                        if ((y2 > y1 || (y2 == y1 && x2 > x1)) && IsTileIdx(a.Idx) && IsTileIdx(b.Idx) &&
                            a.Type == b.Type)
                            sameFacePairs.push_back({x1, y1, x2, y2});
                    }
    }
};

void PairCountWalks(benchmark::State& state) {
    LargestBoard board(static_cast<int>(state.range(0)));
    const BoardGrid& grid = board.cube.Grid();
    for (auto _ : state) benchmark::DoNotOptimize(board.walks.CheckEnPairAmountReference(grid));
    // Counted once more outside the timed loop, so the figure can be set beside the one from
    // PairCountGame.
    state.counters["pairs"] = board.walks.CheckEnPairAmountReference(grid).count;
}

void PairCountGame(benchmark::State& state) {
    LargestBoard board(static_cast<int>(state.range(0)));
    for (auto _ : state) benchmark::DoNotOptimize(board.cube.CheckEnPairAmount());
    state.counters["pairs"] = board.cube.CheckEnPairAmount();
}

// One connection test, averaged over every same-face pair of the board.
void ConnectionWalks(benchmark::State& state) {
    LargestBoard board(static_cast<int>(state.range(0)));
    const BoardGrid& grid = board.cube.Grid();
    std::size_t i = 0;
    for (auto _ : state) {
        // Goes round the list again and again, which must not be empty for the remainder to work.
        // At half cleared, 120 tiles of 42 faces are left, so some face has to repeat.
        const auto& p = board.sameFacePairs[i++ % board.sameFacePairs.size()];
        // The stored order is x1, y1, x2, y2, so reading it backwards passes y2, x2, y1, x1.
        // ConnectionGame passes its arguments the same way.
        benchmark::DoNotOptimize(board.walks.CaleMatchReference(grid, p[3], p[2], p[1], p[0]));
    }
}

void ConnectionGame(benchmark::State& state) {
    LargestBoard board(static_cast<int>(state.range(0)));
    std::size_t i = 0;
    for (auto _ : state) {
        const auto& p = board.sameFacePairs[i++ % board.sameFacePairs.size()];
        benchmark::DoNotOptimize(board.cube.CaleMatch(p[3], p[2], p[1], p[0]));
    }
}

// The argument is the percentage of tiles cleared; the four benchmarks share the same three values
// so that their rows can be compared.
BENCHMARK(PairCountWalks)->Arg(0)->Arg(25)->Arg(50)->Unit(benchmark::kMicrosecond);
BENCHMARK(PairCountGame)->Arg(0)->Arg(25)->Arg(50)->Unit(benchmark::kMicrosecond);
BENCHMARK(ConnectionWalks)->Arg(0)->Arg(25)->Arg(50)->Unit(benchmark::kMicrosecond);
BENCHMARK(ConnectionGame)->Arg(0)->Arg(25)->Arg(50)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace twinpath
