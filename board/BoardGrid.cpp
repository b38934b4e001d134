/*
 * Turns text or a layout into marked cells, then shuffles and clears them through Idx, the field
 * that tells tile, wall and free cell apart. For a new board FillDealBuffer comes before Build,
 * which reads its faces from that buffer, and Deal comes after, since it shuffles only cells
 * already marked as tiles. Build and both deals scan within extents, so these must be set first;
 * FromText sets its own.
 */
#include "board/BoardGrid.h"

#include <algorithm>

#include "engine/Random.h"

namespace twinpath {

BoardGrid BoardGrid::FromText(const std::vector<std::string_view>& lines) {
    BoardGrid grid;
    int width = 0, y = 0, tiles = 0, walls = 0;
    for (std::string_view line : lines) {
        if (y >= GridSize) break;
        const int n = std::min(static_cast<int>(line.size()), GridSize);
        width = std::max(width, n);
        for (int x = 0; x < n; ++x) {
            cCells& cell = grid.cells[x][y];
            const char c = line[x];
            if (c >= 'A' && c <= 'Z') {
                cell.Idx = ++tiles;
                cell.Type = c - 'A';
            } else if (c == '#') {
                cell.Idx = 1000 + walls++;
                cell.Type = -1;
            } else if (c == '-') {
                cell.Idx = -1;
            }
        }
        ++y;
    }
    // Six lines, the longest of 8 characters, give {7, 4, 6}.
    grid.extents = {width - 1, y - 2, y};
    return grid;
}

Connection BoardGrid::Connect(int x1, int y1, int x2, int y2) const {
    NoSearchMarks none;
    return Walk(x1, y1, x2, y2, none);
}

PairCount BoardGrid::CountPairs() { return counter_.Count(cells, extents); }

std::vector<BuiltCube> BoardGrid::Build(const BoardStatics::Grid* layout, int tileCount, const DealBuffer& faces) {
    std::vector<BuiltCube> built;
    int number = 0;
    for (int y = 1; y < extents.ExtDefMaxY && y < GridSize; ++y)
        for (int x = 1; x < extents.DefMaxX && x < GridSize; ++x) {
            // The DealBufferSize bound keeps faces[number] inside the buffer and tile numbers at
            // 500 or less, clear of the wall range.
            if (number >= tileCount || number >= DealBufferSize) return built;
            const int code = layout ? (*layout)[x][y] : '.';
            const bool tile = code == '.';
            if (!tile && code != 'x') continue;
            cCells& cell = cells[x][y];
            if (tile) {
                cell.Type = faces[number];
                cell.Idx = number + 1;
            } else {
                cell.Type = -1;
                // A wall takes the current number without using it up: tile, wall, tile in a row
                // get Idx 1, 1001, 2 and creation numbers 0, 1, 1.
                cell.Idx = number + 1000;
            }
            built.push_back({x, y, tile, number});
            if (tile) ++number;
        }
    return built;
}

// Lists the tiles in scan order, swaps random entries and writes the list back in a second scan.
// Number, face and cube travel together, so a cube keeps its face and changes only its cell.
void BoardGrid::Deal(Random& rand) {
    struct Entry {
        int Idx, Type;
        GameObject* Cobj;
    };
    std::vector<Entry> lists;
    lists.reserve(1000);
    const int maxX = std::clamp(extents.DefMaxX, 0, GridSize);
    const int maxY = std::clamp(extents.ExtDefMaxY, 0, GridSize);
    for (int y = 0; y < maxY; ++y)
        for (int x = 0; x < maxX; ++x)
            if (IsTileIdx(cells[x][y].Idx)) lists.push_back({cells[x][y].Idx, cells[x][y].Type, cells[x][y].Cobj});
    const int n = static_cast<int>(lists.size());
    for (int i = 0; i < 500; ++i) {
        const int a = rand.Range(n);
        const int b = rand.Range(n);
        if (n > 0) std::swap(lists[a], lists[b]);
    }
    int k = 0;
    for (int y = 0; y < maxY; ++y)
        for (int x = 0; x < maxX; ++x)
            if (IsTileIdx(cells[x][y].Idx)) {
                cells[x][y].Idx = lists[k].Idx;
                cells[x][y].Type = lists[k].Type;
                cells[x][y].Cobj = lists[k].Cobj;
                ++k;
            }
}

void BoardGrid::DealOverBoard(Random& rand) {
    struct Tile {
        int Idx, Type;
        GameObject* Cobj;
    };
    std::vector<Tile> tiles;
    std::vector<cCells*> places;
    const int maxX = std::clamp(extents.DefMaxX, 0, GridSize);
    const int maxY = std::clamp(extents.DefMaxY, 0, GridSize);  // rows a pick can reach
    for (int y = 0; y < maxY; ++y)
        for (int x = 0; x < maxX; ++x) {
            cCells& c = cells[x][y];
            if (IsTileIdx(c.Idx)) tiles.push_back({c.Idx, c.Type, c.Cobj});
            // A cleared cell (-1) counts as a place, while Idx 0 never held a tile and is left
            // out.
            if (IsTileIdx(c.Idx) || c.Idx == -1) places.push_back(&c);
        }
    const int n = static_cast<int>(places.size());
    // Only the places are shuffled; tile i then goes to place i. Each tile cell is also a place,
    // so no tile is left over: 2 tiles on 6 places leave the last 4 cleared.
    for (int i = n - 1; i > 0; --i) std::swap(places[i], places[rand.Range(i + 1)]);
    for (int i = 0; i < n; ++i) {
        cCells& c = *places[i];
        if (i < static_cast<int>(tiles.size())) {
            c.Idx = tiles[i].Idx;
            c.Type = tiles[i].Type;
            c.Cobj = tiles[i].Cobj;
        } else {
            c.Idx = -1;
            c.Cobj = nullptr;
        }
    }
}

void BoardGrid::FillDealBuffer(DealBuffer& buffer, int amount, int faces, Random& rand) {
    faces = std::clamp(faces, 0, MaxFaces);
    std::array<int, MaxFaces> order{};
    for (int i = 0; i < faces; ++i) order[i] = i;
    for (int i = 0; i < 200; ++i) {
        const int a = rand.Range(faces);
        const int b = rand.Range(faces);
        std::swap(order[a], order[b]);
    }
    amount = std::clamp(amount, 0, DealBufferSize);
    int k = 0;
    // With order 2, 0, 1 and amount 8 the buffer reads 2 2 0 0 1 1 2 2. The amount has to be even,
    // as an odd one cuts the last pair in half.
    for (int pass = 0; pass < 20 && k < amount && faces > 0; ++pass) {
        for (int i = 0; i < faces && k < amount; ++i) {
            buffer[k] = order[i];
            if (k + 1 < DealBufferSize) buffer[k + 1] = order[i];
            k += 2;
        }
    }
    for (int i = 0; i < 1000; ++i) {
        const int a = rand.Range(amount);
        const int b = rand.Range(amount);
        std::swap(buffer[a], buffer[b]);
    }
}

// Changes Idx alone; Cobj and Type keep their old values. The coordinates index the grid directly,
// so they must lie inside it.
void BoardGrid::RemovePair(int x1, int y1, int x2, int y2) {
    cells[x1][y1].Idx = -1;
    cells[x2][y2].Idx = -1;
}

}  // namespace twinpath
