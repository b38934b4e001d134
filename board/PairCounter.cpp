#include "board/PairCounter.h"

#include <algorithm>
#include <cstdlib>
#include <vector>

namespace twinpath {

void PairCounter::Prepare(const CellGrid& cells, const BoardExtents& ext) {
    ext_ = ext;
    width_ = std::clamp(ext.DefMaxX + 1, 0, GridSize);
    height_ = std::clamp(ext.ExtDefMaxY, 0, GridSize);
    for (int x = 0; x < width_; ++x) {
        colSum_[x][0] = 0;
        for (int y = 0; y < height_; ++y) colSum_[x][y + 1] = colSum_[x][y] + (IsFreeIdx(cells[x][y].Idx) ? 0 : 1);
    }
    for (int y = 0; y < height_; ++y) {
        rowSum_[y][0] = 0;
        for (int x = 0; x < width_; ++x) rowSum_[y][x + 1] = rowSum_[y][x] + (IsFreeIdx(cells[x][y].Idx) ? 0 : 1);
    }
}

bool PairCounter::ColumnFree(int x, int yFrom, int yTo) const {
    if (yFrom > yTo) std::swap(yFrom, yTo);
    return colSum_[x][yTo + 1] == colSum_[x][yFrom];
}

bool PairCounter::RowFree(int y, int xFrom, int xTo) const {
    if (xFrom > xTo) std::swap(xFrom, xTo);
    return rowSum_[y][xTo + 1] == rowSum_[y][xFrom];
}

PairCounter::Reach PairCounter::ReachOf(int x, int y) const {
    auto freeAt = [&](int cx, int cy) { return RowFree(cy, cx, cx); };
    Reach r{x, x, y, y};
    while (r.right + 1 < width_ && freeAt(r.right + 1, y)) ++r.right;
    while (r.left - 1 >= 0 && freeAt(r.left - 1, y)) --r.left;
    while (r.up + 1 < height_ && freeAt(x, r.up + 1)) ++r.up;
    while (r.down - 1 >= 0 && freeAt(x, r.down - 1)) --r.down;
    return r;
}

bool PairCounter::Connected(int xA, int yA, int xB, int yB) const {
    if (std::abs(yB - yA) + std::abs(xB - xA) == 1) return true;
    const Reach a = ReachOf(xA, yA);
    const Reach b = ReachOf(xB, yB);
    // One turn: corner (xB, yA) reached by A's row walk and B's column walk,
    // or corner (xA, yB) the other way round.
    if (xB != xA && yB != yA) {
        if (xB >= a.left && xB <= a.right && yA >= b.down && yA <= b.up) return true;
        if (yB >= a.down && yB <= a.up && xA >= b.left && xA <= b.right) return true;
    }
    // Two turns (or straight): both row walks reach column x and the column
    // between them is free; the corners are never the cells themselves.
    for (int x = std::max(a.left, b.left), end = std::min(a.right, b.right); x <= end; ++x)
        if (x != xA && x != xB && ColumnFree(x, yA, yB)) return true;
    for (int y = std::max(a.down, b.down), end = std::min(a.up, b.up); y <= end; ++y)
        if (y != yA && y != yB && RowFree(y, xA, xB)) return true;
    return false;
}

PairCount PairCounter::Count(const CellGrid& cells, const BoardExtents& ext) {
    Prepare(cells, ext);
    PairCount result;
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
