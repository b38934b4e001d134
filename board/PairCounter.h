#pragma once

// The pair count the game runs after every removal and reshuffle attempt.
// It gives exactly the count and the remembered pair of the step-by-step
// connection search (the same greedy scan, the same two-turn rule), but it
// tests connectivity on reach intervals and prefix sums instead of walking
// with search marks, which nothing reads.

#include "board/Cells.h"
#include "board/PathGeometry.h"

namespace twinpath {

struct BoardExtents {
    int DefMaxX = 0;     // paths use columns 0..DefMaxX
    int DefMaxY = 0;     // the count scans rows 0..DefMaxY-1
    int ExtDefMaxY = 0;  // paths use rows 0..ExtDefMaxY-1
};

struct PairCount {
    int count = 0;
    // The first pair found, in scan order; -1 when there is none.
    int x1 = -1, y1 = -1, x2 = -1, y2 = -1;
    int sel1 = 0, sel2 = 0;  // their faces (only valid when count > 0)
};

class PairCounter {
public:
    PairCount Count(const CellGrid& cells, const BoardExtents& ext);

    // True when the two cells can be joined by at most three straight
    // segments through free cells (or are neighbours). Faces are not looked
    // at. Valid after Prepare for the same grid.
    void Prepare(const CellGrid& cells, const BoardExtents& ext);
    bool Connected(int xA, int yA, int xB, int yB) const;

private:
    BoardExtents ext_;
    PathGeometry geometry_;
};

}  // namespace twinpath
