// "Solvable deals" in a running game: the board reads the stored option, the
// deal it keeps is one the solver cleared, and the solver's own move list,
// tapped on the cubes' screen positions, clears the board with no
// reshuffle, also after a reshuffle the player asked for.

#include "board/DealSolver.h"
#include "state/StoreKeys.h"
#include "tests/play/PlayFixture.h"

namespace twinpath {
namespace {

class SolvableDealsTest : public PlayFixture {
protected:
    // Taps the moves one by one as a player would, waiting out the board's
    // busy windows; the failure names the move that did not remove its pair.
    void TapMoves(const std::vector<SolverMove>& moves, std::size_t count) {
        for (std::size_t i = 0; i < count; ++i) {
            const SolverMove& m = moves[i];
            RunUntil([&] { return board->view().BusyTime <= 0 && board->view().RepTime <= 0; }, 5);
            GameObject* a = CubeAt(m.x1, m.y1);
            GameObject* b = CubeAt(m.x2, m.y2);
            ASSERT_TRUE(a && b) << "move " << i;
            const int before = PlayStatus::CardAmount;
            Tap(a);
            Run(0.1f);  // past the tap lock-out
            Tap(b);
            // Quick as a player: the pair's cubes still fly off over the
            // board when the next pair is tapped, and must not catch a tap.
            Run(0.3f);
            ASSERT_EQ(PlayStatus::CardAmount, before - 2) << "move " << i << " (" << m.x1 << "," << m.y1 << ")-("
                                                         << m.x2 << "," << m.y2 << ")";
        }
    }
};

TEST_F(SolvableDealsTest, TheSolversMovesClearTheDealThroughTaps) {
    store.SetInt(StoreKeys::SelSolvable, 1);
    StartGame(0, 0);  // Easy
    ASSERT_TRUE(board->view().SolvableDeals);
    const SolveResult solved = board->view().LastSolve;
    ASSERT_EQ(solved.outcome, SolveOutcome::Cleared) << "after " << board->view().LastSolveDraws << " draws";
    ASSERT_EQ(static_cast<int>(solved.moves.size()) * 2, PlayStatus::CardAmount);
    const int deals = board->view().DealsRun;

    TapMoves(solved.moves, solved.moves.size());
    EXPECT_EQ(PlayStatus::CardAmount, 0);
    EXPECT_TRUE(PlayStatus::FinalFlag);
    EXPECT_EQ(board->view().DealsRun, deals) << "the board reshuffled on the way";
}

TEST_F(SolvableDealsTest, AReshuffleIsSolvedAgainAndItsMovesClearTheRest) {
    store.SetInt(StoreKeys::SelSolvable, 1);
    StartGame(2, 0);  // the first relax level, with walls
    const SolveResult first = board->view().LastSolve;
    ASSERT_EQ(first.outcome, SolveOutcome::Cleared);
    TapMoves(first.moves, first.moves.size() / 2);

    RunUntil([&] { return board->view().BusyTime <= 0 && board->view().FunctionKeyBusyTime <= 0; }, 5);
    const int deals = board->view().DealsRun;
    TapPath(HudPath::PbReshuffle);
    RunUntil([&] { return board->view().DealsRun > deals && board->view().MoveTime <= 0; }, 5);
    ASSERT_GT(board->view().DealsRun, deals);
    const SolveResult second = board->view().LastSolve;
    ASSERT_EQ(second.outcome, SolveOutcome::Cleared);
    ASSERT_EQ(static_cast<int>(second.moves.size()) * 2, PlayStatus::CardAmount);
    TapMoves(second.moves, second.moves.size());
    EXPECT_EQ(PlayStatus::CardAmount, 0);
    EXPECT_TRUE(PlayStatus::FinalFlag);
}

TEST_F(SolvableDealsTest, OffByDefaultTheSolverNeverRuns) {
    StartGame(0, 0);
    EXPECT_FALSE(board->view().SolvableDeals);
    EXPECT_EQ(board->view().LastSolveDraws, 0);
    // Any other stored value is off too.
    store.SetInt(StoreKeys::SelSolvable, 2);
    StartGame(0, 1);
    EXPECT_FALSE(board->view().SolvableDeals);
    EXPECT_EQ(board->view().LastSolveDraws, 0);
}

}  // namespace
}  // namespace twinpath
