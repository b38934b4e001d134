#pragma once

// Can this position be cleared to the last tile without a reshuffle? A
// depth-first search over removals with the board's own rule (same face,
// neighbours or a path of at most two turns through free cells and the
// border ring; walls block). Clearing a pair only frees cells, so a pair
// that is sure to be needed and can go now is taken without branching; the
// rest are tried most constrained face first. Positions already found dead
// are remembered by the hash of their removed set.
//
// Deciding this is hard in general, so the search has a bound (nodes, and a
// time if asked for); on the bound it gives up and says so.

#include <algorithm>
#include <cstdint>
#include <vector>

namespace twinpath {

class BoardGrid;

struct SolverMove {
    int x1, y1, x2, y2;  // the first cell is the earlier in scan order
};

struct SolverLimits {
    // Positions expanded before the search gives up; the same deal gives
    // the same answer on every machine.
    long maxNodes = 20000;
    // Wall-clock seconds before giving up; 0 for none (the answer then
    // depends on nothing but the position).
    double maxSeconds = 0.0;
};

enum class SolveOutcome {
    Cleared,  // `moves` clears the board
    Stuck,    // proved: every order of removals ends with tiles left
    GaveUp,   // the bound was reached first
};

struct SolveResult {
    SolveOutcome outcome = SolveOutcome::GaveUp;
    std::vector<SolverMove> moves;  // only with Cleared
    long nodes = 0;                 // positions expanded
};

class DealSolver {
public:
    // The tiles of the pick range (rows 0..DefMaxY-1, columns
    // 0..DefMaxX-1) are to be cleared; a tile outside it can never be
    // picked, so such a position is stuck.
    static SolveResult Solve(const BoardGrid& grid, const SolverLimits& limits = {});
};

const char* SolveOutcomeName(SolveOutcome outcome);

// How far "Solvable deals" goes for one deal or reshuffle: each draw gets
// the solver's bound for one deal, within what is left of the bound for
// all draws, and at most so many draws. Most layouts need a draw or two;
// those with walls and two tiles of a face, many cheap ones.
struct RedrawBudget {
    int maxDraws = 2000;
    long dealNodes = 4000;
    long totalNodes = 40000;

    // The bound for the next draw after `spent` nodes; none left is 0.
    SolverLimits Next(long spent) const { return {std::max(0L, std::min(dealNodes, totalNodes - spent)), 0.0}; }
};

}  // namespace twinpath
