/*
 * Records the cells a removal changes and writes them back on undo. A snapshot is taken before the
 * removal and pushed; if the board then reshuffles itself, the arrangement from just before that
 * is added to the newest entry. That arrangement already has the removed pair's cells cleared, so
 * it must be restored before RestoreCell puts the pair back.
 */
#include "board/UndoHistory.h"

#include <algorithm>
#include <unordered_map>

#include "engine/GameObject.h"

namespace twinpath {

namespace {

SavedCell Save(const BoardGrid& grid, int x, int y) {
    const cCells& c = grid.cells[x][y];
    SavedCell s{x, y, c.Idx, c.Type, c.Cobj, {}};
    // A destroyed cube is not asked for its name, which then stays empty.
    if (c.Cobj && !c.Cobj->destroyed()) s.name = c.Cobj->name();
    return s;
}

bool OnGrid(int x, int y) { return x >= 0 && y >= 0 && x < GridSize && y < GridSize; }

}  // namespace

RemovalSnapshot UndoHistory::TakeRemoval(const BoardGrid& grid, int x1, int y1, int x2, int y2) {
    RemovalSnapshot s;
    if (OnGrid(x1, y1)) s.first = Save(grid, x1, y1);
    if (OnGrid(x2, y2)) s.second = Save(grid, x2, y2);
    return s;
}

std::vector<SavedCell> UndoHistory::TakeArrangement(const BoardGrid& grid) {
    std::vector<SavedCell> cells;
    const int maxX = std::clamp(grid.extents.DefMaxX, 0, GridSize);
    const int maxY = std::clamp(grid.extents.ExtDefMaxY, 0, GridSize);
    for (int y = 0; y < maxY; ++y)
        for (int x = 0; x < maxX; ++x) {
            const int idx = grid.cells[x][y].Idx;
            if (IsTileIdx(idx) || idx == -1) cells.push_back(Save(grid, x, y));
        }
    return cells;
}

void UndoHistory::RestoreArrangement(BoardGrid& grid, const std::vector<SavedCell>& cells) {
    // The map from tile number to cube is filled before the loop below overwrites the cells. If
    // tile 12 was saved at (2, 3) and now lies at (5, 1), then (2, 3) gets the cube found at (5,
    // 1).
    std::unordered_map<int, GameObject*> cubeOf;
    const int maxX = std::clamp(grid.extents.DefMaxX, 0, GridSize);
    const int maxY = std::clamp(grid.extents.ExtDefMaxY, 0, GridSize);
    for (int y = 0; y < maxY; ++y)
        for (int x = 0; x < maxX; ++x)
            if (IsTileIdx(grid.cells[x][y].Idx)) cubeOf[grid.cells[x][y].Idx] = grid.cells[x][y].Cobj;
    for (const SavedCell& s : cells) {
        if (!OnGrid(s.x, s.y)) continue;
        cCells& c = grid.cells[s.x][s.y];
        c.Idx = s.Idx;
        c.Type = s.Type;
        const auto it = IsTileIdx(s.Idx) ? cubeOf.find(s.Idx) : cubeOf.end();
        c.Cobj = it != cubeOf.end() ? it->second : s.Cobj;
    }
}

void UndoHistory::RestoreCell(BoardGrid& grid, const SavedCell& cell, GameObject* cube) {
    if (!OnGrid(cell.x, cell.y)) return;
    cCells& c = grid.cells[cell.x][cell.y];
    c.Idx = cell.Idx;
    c.Type = cell.Type;
    c.Cobj = cube;
}

void UndoHistory::NoteReshuffle(const BoardGrid& grid) {
    // Must run before the tiles move. With no removal on the stack there is nothing to attach to,
    // and a later attempt must not replace the first arrangement.
    if (stack_.empty() || stack_.back().reshuffled) return;
    stack_.back().beforeReshuffle = TakeArrangement(grid);
    stack_.back().reshuffled = true;
}

}  // namespace twinpath
