#pragma once

// The board's grid on its own: the cells, the extents and the rules that
// read nothing else (the connection test, the pair count, the deal). It
// reads no global state and touches no scene object, so a rule can be
// checked on a grid written as a few lines of text; the board behaviour
// turns its answers into objects.

#include <array>
#include <cstdlib>
#include <string_view>
#include <vector>

#include "board/Cells.h"
#include "board/PairCounter.h"

namespace twinpath {

class Random;

// The answer of the connection test for a first and a second cell.
struct Connection {
    int result = 0;  // 0 not connected, 1 joined by a path, 2 neighbours
    // With result 1, the path's corners: the first reached from the first
    // cell, the second from the second cell (they may be the same cell).
    int cornerX0 = -1, cornerY0 = -1;
    int cornerX1 = -1, cornerY1 = -1;
};

// A cube the board builds, in creation order.
struct BuiltCube {
    int x, y;
    bool tile;   // else a wall
    int number;  // the creation number (walls share the next tile's)
};

// The game's walks leave no search marks.
struct NoSearchMarks {
    void ClearLocChkTab(int) {}
    void SetMark(int, int, int) {}
    void AddMark(int, int, int) {}
};

class BoardGrid {
public:
    static constexpr int DealBufferSize = 500;
    static constexpr int MaxFaces = 50;  // faces a deal can hand out
    using DealBuffer = std::array<int, DealBufferSize>;

    CellGrid cells{};
    BoardExtents extents;

    // A grid from text: line y is row y, character x column x. 'A' to 'Z'
    // are tiles of faces 0 to 25, '#' a wall, '-' a removed tile, anything
    // else a free cell. Tiles are numbered in scan order from 1, walls from
    // 1000. The border ring is part of the text: columns 0 and width - 1,
    // row 0 and the last two lines.
    static BoardGrid FromText(const std::vector<std::string_view>& lines);

    bool IsFree(int x, int y) const { return IsFreeIdx(cells[x][y].Idx); }

    // The connection test of the first cell (x1, y1) and the second cell
    // (x2, y2); faces are not looked at.
    Connection Connect(int x1, int y1, int x2, int y2) const;
    // The same walks, reporting every step to `marks` (see NoSearchMarks).
    template <class Marks>
    Connection Walk(int x1, int y1, int x2, int y2, Marks& marks) const;

    // Disjoint removable pairs, greedy in scan order, and the first of them.
    PairCount CountPairs();

    // Marks the cells of a new board: with no layout every cell of the tile
    // area is a tile (difficulty mode), else '.' is a tile and 'x' a wall.
    // Building stops when `tileCount` tiles stand; tile k gets face faces[k].
    std::vector<BuiltCube> Build(const BoardStatics::Grid* layout, int tileCount, const DealBuffer& faces);

    // Deals the tile cells' faces, numbers and cubes among the tile cells;
    // walls, free cells and frames stay. The first deal and every reshuffle.
    void Deal(Random& rand);

    // Deals the tiles that are left over every cell that has held a tile,
    // the cleared ones included; walls and cells outside the layout stay.
    // For a board whose few last tiles stand where no deal of faces can
    // join them (walls in the way): moving them is the only way on.
    void DealOverBoard(Random& rand);

    // Fills `buffer` with `amount` faces in pairs out of `faces` faces, in a
    // random order.
    static void FillDealBuffer(DealBuffer& buffer, int amount, int faces, Random& rand);

    void RemovePair(int x1, int y1, int x2, int y2);

private:
    bool InSearch(int x, int y) const {
        return x >= 0 && x <= extents.DefMaxX && y >= 0 && y < extents.ExtDefMaxY;
    }
    template <class Marks>
    bool CheckCard2Line(int x2, int y2, int cornerX, int cornerY, Marks& marks, Connection& found) const;
    template <class Marks>
    bool CheckSamedLineX(int x, int yFrom, int yTo, Marks& marks) const;
    template <class Marks>
    bool CheckSamedLineY(int y, int xFrom, int xTo, Marks& marks) const;
    // The straight segment from (x, y) to (toX, toY), both ends included, is free.
    template <class Marks>
    bool SegmentFree(int x, int y, int toX, int toY, int mark, Marks& marks) const;

    PairCounter counter_;
};

// ---------------------------------------------------------------- the walks
//
// Every walk goes outward from its start, nearest cell first, in the order
// right, left, up, down, and ends before the first cell that is not free or
// lies outside columns 0..DefMaxX and rows 0..ExtDefMaxY-1. The first
// success wins; a shorter or straighter path is not preferred.

namespace walk {
struct Direction {
    int dx, dy;
    int firstMark, secondMark;  // the search marks of the first and second cell's walks
};
inline constexpr Direction kDirections[4] = {{1, 0, 1, 16}, {-1, 0, 2, 32}, {0, 1, 3, 48}, {0, -1, 4, 64}};
}  // namespace walk

template <class Marks>
Connection BoardGrid::Walk(int x1, int y1, int x2, int y2, Marks& marks) const {
    Connection found;
    if (std::abs(y2 - y1) + std::abs(x2 - x1) == 1) {
        found.result = 2;
        return found;
    }
    for (const walk::Direction& d : walk::kDirections) {
        marks.ClearLocChkTab(1);
        for (int x = x1 + d.dx, y = y1 + d.dy; InSearch(x, y) && IsFree(x, y); x += d.dx, y += d.dy) {
            marks.SetMark(x, y, d.firstMark);
            if (CheckCard2Line(x2, y2, x, y, marks, found)) {
                found.result = 1;
                return found;
            }
        }
    }
    return found;
}

// Does the second cell's walk reach the first corner's column (walking
// sideways) or row (walking up or down) with a free segment between?
template <class Marks>
bool BoardGrid::CheckCard2Line(int x2, int y2, int cornerX, int cornerY, Marks& marks, Connection& found) const {
    for (const walk::Direction& d : walk::kDirections) {
        marks.ClearLocChkTab(2);
        for (int x = x2 + d.dx, y = y2 + d.dy; InSearch(x, y) && IsFree(x, y); x += d.dx, y += d.dy) {
            marks.AddMark(x, y, d.secondMark);
            const bool sideways = d.dx != 0;
            if (sideways ? x == cornerX && CheckSamedLineX(cornerX, cornerY, y2, marks)
                         : y == cornerY && CheckSamedLineY(cornerY, cornerX, x2, marks)) {
                found.cornerX0 = cornerX, found.cornerY0 = cornerY;
                found.cornerX1 = sideways ? cornerX : x2;
                found.cornerY1 = sideways ? y2 : cornerY;
                return true;
            }
        }
    }
    return false;
}

// Column x free from row yFrom to row yTo, both included.
template <class Marks>
bool BoardGrid::CheckSamedLineX(int x, int yFrom, int yTo, Marks& marks) const {
    return SegmentFree(x, yFrom, x, yTo, yFrom >= yTo ? 512 : 256, marks);
}

// Row y free from column xFrom to column xTo, both included.
template <class Marks>
bool BoardGrid::CheckSamedLineY(int y, int xFrom, int xTo, Marks& marks) const {
    return SegmentFree(xFrom, y, xTo, y, xFrom >= xTo ? 1024 : 768, marks);
}

template <class Marks>
bool BoardGrid::SegmentFree(int x, int y, int toX, int toY, int mark, Marks& marks) const {
    marks.ClearLocChkTab(3);
    const int dx = (toX > x) - (toX < x), dy = (toY > y) - (toY < y);
    for (;; x += dx, y += dy) {
        if (!IsFree(x, y)) return false;
        marks.AddMark(x, y, mark);
        if (x == toX && y == toY) return true;
    }
}

}  // namespace twinpath
