#pragma once

// The connection walks step by step with their search marks, and the pair
// count that runs them for every candidate pair: the slow form the game's
// pair count and connection test are checked and measured against.

#include <array>
#include <memory>

#include "board/BoardGrid.h"

namespace twinpath {

class ReferenceWalks {
public:
    // Search marks of the latest walk, [x][y]: 1 to 4 from the first cell's
    // walks (right, left, up, down), 16 to 64 or-ed in from the second
    // cell's, 256/512 on a vertical segment, 768/1024 on a horizontal one.
    using MarkGrid = std::array<std::array<int, GridSize>, GridSize>;
    std::unique_ptr<MarkGrid> LocChkTab = std::make_unique<MarkGrid>();

    Connection CaleMatchReference(const BoardGrid& grid, int sel2Y, int sel2X, int sel1Y, int sel1X);
    // Every cell after each tile, in the same scan order and range as the
    // game's count, one marked walk per candidate.
    PairCount CheckEnPairAmountReference(const BoardGrid& grid);

    // 1 clears the marks, 2 keeps the first cell's, 3 keeps both walks';
    // another flag does nothing.
    void ClearLocChkTab(int flag);
    void SetMark(int x, int y, int mark) { (*LocChkTab)[x][y] = mark; }
    void AddMark(int x, int y, int mark) { (*LocChkTab)[x][y] |= mark; }
};

}  // namespace twinpath
