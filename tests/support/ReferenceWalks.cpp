/*
 * Counts the pairs on a board that can be joined now, by running a full connection walk for each
 * candidate of equal type. The pair count calls the single-pair test, which hands this object to
 * the grid's walk along with its mark table.
 */
#include "tests/support/ReferenceWalks.h"

namespace twinpath {

void ReferenceWalks::ClearLocChkTab(int flag) {
    // The masks follow the mark bits: a cell holding 2, 16 and 256 (274) becomes 2 under 0xF and
    // 18 under 0xFF.
    int keep;
    switch (flag) {
        case 1: keep = 0; break;
        case 2: keep = 0xF; break;
        case 3: keep = 0xFF; break;
        default: return;
    }
    // The clear has always left the last column and row alone.
    constexpr int kClearedCells = GridSize - 1;
    MarkGrid& marks = *LocChkTab;
    for (int x = 0; x < kClearedCells; ++x)
        for (int y = 0; y < kClearedCells; ++y) marks[x][y] &= keep;
}

Connection ReferenceWalks::CaleMatchReference(const BoardGrid& grid, int sel2Y, int sel2X, int sel1Y, int sel1X) {
    // The parameters come second cell first and y before x; Walk wants the reverse on both counts.
    return grid.Walk(sel1X, sel1Y, sel2X, sel2Y, *this);
}

PairCount ReferenceWalks::CheckEnPairAmountReference(const BoardGrid& grid) {
    PairCount result;
    const CellGrid& cells = grid.cells;
    std::array<std::array<bool, GridSize>, GridSize> paired{};
    const int maxX = grid.extents.DefMaxX, maxY = grid.extents.DefMaxY;
    for (int ay = 0; ay < maxY; ++ay)
        for (int ax = 0; ax < maxX; ++ax) {
            if (!IsTileIdx(cells[ax][ay].Idx)) continue;
            // Starting just after the first tile meets each pair once: from (1,0), the rest of row
            // 0, then whole rows.
            for (int by = ay; by < maxY; ++by)
                for (int bx = by == ay ? ax + 1 : 0; bx < maxX; ++bx) {
                    if (cells[bx][by].Idx < 1 || paired[ax][ay] || paired[bx][by]) continue;
                    if (cells[bx][by].Type != cells[ax][ay].Type) continue;
                    if (CaleMatchReference(grid, by, bx, ay, ax).result < 1) continue;
                    // Marking both ends keeps a tile out of later pairs, so the count depends on
                    // scan order.
                    paired[ax][ay] = paired[bx][by] = true;
                    if (++result.count == 1) {
                        result.x1 = ax, result.y1 = ay, result.x2 = bx, result.y2 = by;
                        result.sel1 = cells[ax][ay].Type, result.sel2 = cells[bx][by].Type;
                    }
                }
        }
    return result;
}

}  // namespace twinpath
