/*
 * Greedily counts the same-face pairs that can be joined on the grid as it stands. Count has
 * Prepare rebuild the path geometry, collects the occupied cells row by row, then asks Connected
 * about possible partners. Prepare must run again once cells change.
 */
#include "board/PairCounter.h"

#include <algorithm>
#include <cstdlib>
#include <vector>

namespace twinpath {

void PairCounter::Prepare(const CellGrid& cells, const BoardExtents& ext) {
    ext_ = ext;
    // With DefMaxX 10, paths may also use column 10, though tiles are scanned only in columns 0 to
    // 9.
    geometry_.Build(ext.DefMaxX + 1, ext.ExtDefMaxY, [&](int x, int y) { return !IsFreeIdx(cells[x][y].Idx); });
}

bool PairCounter::Connected(int xA, int yA, int xB, int yB) const {
    // Neighbours need no walks: the common case of a full board.
    if (std::abs(yB - yA) + std::abs(xB - xA) == 1) return true;
    return geometry_.Connected(xA, yA, geometry_.ReachOf(xA, yA), xB, yB, geometry_.ReachOf(xB, yB));
}

PairCount PairCounter::Count(const CellGrid& cells, const BoardExtents& ext) {
    Prepare(cells, ext);
    PairCount result;
    // A negative extent becomes 0, so the reserve below cannot wrap to a huge size.
    const int maxX = std::clamp(ext.DefMaxX, 0, GridSize);
    const int maxY = std::clamp(ext.DefMaxY, 0, GridSize);
    // Tiles of the scan range in scan order, with their face.
    struct Tile {
        int x, y, type;
        bool paired;
    };
    std::vector<Tile> tiles;
    tiles.reserve(static_cast<std::size_t>(maxX * maxY));
    for (int y = 0; y < maxY; ++y)
        for (int x = 0; x < maxX; ++x)
            if (cells[x][y].Idx >= 1) tiles.push_back({x, y, cells[x][y].Type, false});
    for (std::size_t i = 0; i < tiles.size(); ++i) {
        Tile& a = tiles[i];
        if (a.paired || !IsTileIdx(cells[a.x][a.y].Idx)) continue;
        for (std::size_t j = i + 1; j < tiles.size(); ++j) {
            Tile& b = tiles[j];
            // A paired tile is spent but still blocks paths; three mutually connected tiles of one
            // face count as 1.
            if (b.paired || b.type != a.type || !Connected(a.x, a.y, b.x, b.y)) continue;
            a.paired = b.paired = true;
            if (++result.count == 1) {
                result.x1 = a.x, result.y1 = a.y, result.x2 = b.x, result.y2 = b.y;
                result.sel1 = a.type, result.sel2 = b.type;
            }
            break;
        }
    }
    return result;
}

}  // namespace twinpath
