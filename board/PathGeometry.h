#pragma once

// The board's connection rule on a grid of free and blocked cells: two
// cells join when they are neighbours or when at most three straight
// segments through free cells lead from one to the other. Free cells are
// kept as prefix sums of blocked ones, so a straight run is tested in
// constant time, and each cell's four straight walks as a reach interval.
// The pair count and the deal solver both decide pairs with it.

#include <algorithm>
#include <array>
#include <cstdlib>

#include "board/Cells.h"

namespace twinpath {

class PathGeometry {
public:
    struct Reach {
        int left, right, down, up;  // furthest free cell of each straight walk
    };

    // `blocked(x, y)`: true where a path may not pass (a tile or a wall).
    template <class Blocked>
    void Build(int width, int height, Blocked blocked) {
        width_ = std::clamp(width, 0, GridSize);
        height_ = std::clamp(height, 0, GridSize);
        for (int x = 0; x < width_; ++x) {
            col_[x][0] = 0;
            for (int y = 0; y < height_; ++y) col_[x][y + 1] = static_cast<unsigned char>(col_[x][y] + (blocked(x, y) ? 1 : 0));
        }
        for (int y = 0; y < height_; ++y) {
            row_[y][0] = 0;
            for (int x = 0; x < width_; ++x) row_[y][x + 1] = static_cast<unsigned char>(row_[y][x] + (blocked(x, y) ? 1 : 0));
        }
    }

    Reach ReachOf(int x, int y) const {
        Reach r{x, x, y, y};
        while (r.right + 1 < width_ && RowFree(y, r.right + 1, r.right + 1)) ++r.right;
        while (r.left - 1 >= 0 && RowFree(y, r.left - 1, r.left - 1)) --r.left;
        while (r.up + 1 < height_ && ColumnFree(x, r.up + 1, r.up + 1)) ++r.up;
        while (r.down - 1 >= 0 && ColumnFree(x, r.down - 1, r.down - 1)) --r.down;
        return r;
    }

    // A and B with their reaches; faces are not looked at.
    bool Connected(int xA, int yA, const Reach& a, int xB, int yB, const Reach& b) const {
        if (std::abs(yB - yA) + std::abs(xB - xA) == 1) return true;
        // One turn: corner (xB, yA) reached by A's row walk and B's column
        // walk, or corner (xA, yB) the other way round.
        if (xB != xA && yB != yA) {
            if (xB >= a.left && xB <= a.right && yA >= b.down && yA <= b.up) return true;
            if (yB >= a.down && yB <= a.up && xA >= b.left && xA <= b.right) return true;
        }
        // Two turns (or straight): both row walks reach column x and the
        // column between them is free; the corners are never the cells themselves.
        for (int x = std::max(a.left, b.left), end = std::min(a.right, b.right); x <= end; ++x)
            if (x != xA && x != xB && ColumnFree(x, yA, yB)) return true;
        for (int y = std::max(a.down, b.down), end = std::min(a.up, b.up); y <= end; ++y)
            if (y != yA && y != yB && RowFree(y, xA, xB)) return true;
        return false;
    }

    bool ColumnFree(int x, int yFrom, int yTo) const {
        if (yFrom > yTo) std::swap(yFrom, yTo);
        return col_[x][yTo + 1] == col_[x][yFrom];
    }
    bool RowFree(int y, int xFrom, int xTo) const {
        if (xFrom > xTo) std::swap(xFrom, xTo);
        return row_[y][xTo + 1] == row_[y][xFrom];
    }

private:
    int width_ = 0, height_ = 0;
    // col_[x][y]: blocked cells of column x in rows 0..y-1; row_[y][x] likewise along row y.
    std::array<std::array<unsigned char, GridSize + 1>, GridSize + 1> col_{};
    std::array<std::array<unsigned char, GridSize + 1>, GridSize + 1> row_{};
};

}  // namespace twinpath
