/*
 * Decides what a tap, a cursor step or a function key does, computed from the grid and the values
 * passed in. A tap goes through three steps: ReadPick turns the cube's name into a cell,
 * DecidePick judges it against the grid and the earlier selection, and Apply turns that result
 * into the next PickState and a set of events for the caller. The caller must keep the returned
 * state, since the next decision reads the first pick and the chain from it.
 */
#include "board/PickRule.h"

#include <algorithm>
#include <climits>
#include <cstdlib>

#include "board/BonusTable.h"
#include "state/GameNames.h"

namespace twinpath {

std::optional<CubeCell> ReadCubeCell(std::string_view name) {
    // A missing colon leaves npos to pass down to c3, so one test below catches it. In "MJ:7:3:15"
    // the cell is x 3, y 15; a third digit is not read.
    const auto c1 = name.find(':');
    const auto c2 = c1 == std::string_view::npos ? c1 : name.find(':', c1 + 1);
    const auto c3 = c2 == std::string_view::npos ? c2 : name.find(':', c2 + 1);
    auto digit = [&](std::size_t i) { return i < name.size() && name[i] >= '0' && name[i] <= '9'; };
    // Both fields need at least one character; a name that ends right after
    // a colon holds no cell.
    if (c3 == std::string_view::npos || c2 + 1 >= name.size() || c3 + 1 >= name.size()) return std::nullopt;
    int x = name[c2 + 1] - '0';
    if (digit(c2 + 2)) x = 10 * x + (name[c2 + 2] - '0');
    int y = name[c3 + 1] - '0';
    if (digit(c3 + 2)) y = 10 * y + (name[c3 + 2] - '0');
    return CubeCell{x, y};
}

namespace {
// The cells a pick may hold: the tile rows of the grid's extents.
bool PickableTile(const BoardGrid& grid, int x, int y) {
    // DefMaxX is taken here as the last column, DefMaxY as one past the last row. The bounds come
    // first so that cells is not indexed outside the grid.
    return x >= 0 && y >= 0 && x < GridSize && y < GridSize && x <= grid.extents.DefMaxX && y < grid.extents.DefMaxY &&
           IsTileIdx(grid.cells[x][y].Idx);
}
int Columns(const BoardGrid& grid) { return std::min(grid.extents.DefMaxX + 1, GridSize); }
int Rows(const BoardGrid& grid) { return std::min(grid.extents.DefMaxY, GridSize); }
}  // namespace

std::optional<CubeCell> NextTileCell(const BoardGrid& grid, CubeCell from, int dx, int dy) {
    // Exactly one axis may be set: a zero step and a diagonal both give no cell. The size is
    // dropped next, so a step of 3 moves like 1.
    if ((dx == 0) == (dy == 0)) return std::nullopt;
    dx = dx > 0 ? 1 : dx < 0 ? -1 : 0;
    dy = dy > 0 ? 1 : dy < 0 ? -1 : 0;
    for (int x = from.x + dx, y = from.y + dy; x >= 0 && y >= 0 && x < GridSize && y < GridSize; x += dx, y += dy)
        if (PickableTile(grid, x, y)) return CubeCell{x, y};
    std::optional<CubeCell> best;
    int bestScore = INT_MAX;
    for (int y = 0; y < Rows(grid); ++y)
        for (int x = 0; x < Columns(grid); ++x) {
            if (!PickableTile(grid, x, y)) continue;
            const int ahead = (x - from.x) * dx + (y - from.y) * dy;
            if (ahead <= 0) continue;
            const int across = std::abs((x - from.x) * dy) + std::abs((y - from.y) * dx);
            // Stepping right from (2, 2), a tile at (3, 4) scores 1 + 2 * 2 = 5 and one at (6, 3)
            // scores 4 + 2 * 1 = 6, so the first wins; equal scores keep the one found first.
            const int score = ahead + 2 * across;
            if (score < bestScore) {
                bestScore = score;
                best = CubeCell{x, y};
            }
        }
    return best;
}

std::optional<CubeCell> NearestTileCell(const BoardGrid& grid, CubeCell to) {
    std::optional<CubeCell> best;
    int bestDistance = INT_MAX;
    for (int y = 0; y < Rows(grid); ++y)
        for (int x = 0; x < Columns(grid); ++x) {
            if (!PickableTile(grid, x, y)) continue;
            // Squared distance orders the tiles without a root: from (0, 0), (2, 2) at 8 beats (3,
            // 0) at 9.
            const int d = (x - to.x) * (x - to.x) + (y - to.y) * (y - to.y);
            if (d < bestDistance) {
                bestDistance = d;
                best = CubeCell{x, y};
            }
        }
    return best;
}

PickResult DecidePick(const BoardGrid& grid, const PickInput& in) {
    PickResult r;
    if (in.busyTime > 0 || in.repTime > 0) {
        r.outcome = PickOutcome::Busy;
        return r;
    }
    r.outcome = PickOutcome::Ignored;
    if (!in.cell) return r;
    const int x = in.cell->x, y = in.cell->y;
    // A name may come from anywhere; a cell outside the tile rows holds nothing.
    if (x < 0 || y < 0 || x >= GridSize || y >= GridSize || y >= grid.extents.DefMaxY) return r;
    // Nor does a free cell, a removed tile or a wall: taking one as a pick
    // would remove cells that hold no pair and count tiles that are gone.
    if (!IsTileIdx(grid.cells[x][y].Idx)) return r;
    if (in.seledCount == 0) {
        r.outcome = PickOutcome::FirstPick;
        return r;
    }
    if (in.seledCount != 1 || in.sameCubeAgain) return r;
    // A first pick outside the grid cannot be compared; start afresh.
    if (in.firstX < 0 || in.firstY < 0 || in.firstX >= GridSize || in.firstY >= GridSize ||
        !IsTileIdx(grid.cells[in.firstX][in.firstY].Idx)) {
        r.outcome = PickOutcome::FirstPick;
        return r;
    }

    // The faces are compared first, so a path is looked for only between equal tiles.
    if (grid.cells[in.firstX][in.firstY].Type != grid.cells[x][y].Type) {
        r.outcome = PickOutcome::WrongFace;
        if (in.selChallenge == 1) r.penalty = WrongPickPenalty;
        return r;
    }
    r.path = grid.Connect(in.firstX, in.firstY, x, y);
    if (r.path.result < 1) {
        r.outcome = PickOutcome::NotJoined;
        return r;
    }
    // cardAmount still counts this pair, so 2 means the board is now empty.
    r.outcome = in.cardAmount - 2 == 0 ? PickOutcome::BoardCleared : PickOutcome::Removal;
    // Columns plus rows apart: (2, 3) and (7, 5) pay 2 + 5 = 7, however long the path is.
    r.score = std::abs(in.firstY - y) + std::abs(in.firstX - x);
    r.chain = in.keepSelectCount;
    if (in.keepSelectTime < in.keepSelectTimeMax) {
        ++r.chain;
        if (r.chain >= 4) {
            // Over the pick in the higher row number; the first when level.
            const bool secondHigher = y > in.firstY;
            r.popup = true;
            r.popupX = secondHigher ? x : in.firstX;
            r.popupY = secondHigher ? y : in.firstY;
            // A chain of 4 gives 2, a chain of 5 gives 3; ChainBonusPoints uses this as its table
            // index.
            r.popupValue = r.chain - 2;
        }
    }
    return r;
}

Pick ReadPick(const std::string& name) { return {name, ReadCubeCell(name)}; }

// Gathers state and context into one PickInput for the overload above. The same-cube test asks for
// SeledCount 1 because a fresh state holds cell (0, 0), which a real first tap may hit.
PickResult DecidePick(const BoardGrid& grid, const PickState& state, const Pick& pick, const PickContext& context) {
    PickInput in;
    in.cell = pick.cell;
    // The same cell is the same cube: a cube renamed as it settles after a
    // reshuffle is still no partner of itself.
    in.sameCubeAgain = state.SeledCount == 1 && pick.cell && pick.cell->x == state.TouchLocX0 &&
                       pick.cell->y == state.TouchLocY0;
    in.seledCount = state.SeledCount;
    in.firstX = state.TouchLocX0, in.firstY = state.TouchLocY0;
    in.busyTime = context.busyTime, in.repTime = context.repTime;
    in.selChallenge = context.selChallenge;
    in.keepSelectTime = state.KeepSelectTime, in.keepSelectTimeMax = context.keepSelectTimeMax;
    in.keepSelectCount = state.KeepSelectCount;
    in.cardAmount = context.cardAmount;
    return DecidePick(grid, in);
}

int ChainBonusPoints(int selChallenge, int popupValue) {
    if (selChallenge < 1) return 0;
    // Clamped to the table, so a chain past its end keeps paying the last entry.
    const int k = popupValue < 0 ? 0 : popupValue < BonusTableSize - 1 ? popupValue : BonusTableSize - 1;
    return BonusTable[k].points;
}

AppliedPick Apply(const PickState& state, const Pick& pick, const PickResult& r, const PickContext& context) {
    AppliedPick a{state, {}};
    PickState& s = a.state;
    PickEvents& e = a.events;
    e.outcome = r.outcome;
    // A busy board hands back the state untouched, while an ignored pick still records its cell,
    // if it has one, as the latest.
    if (r.outcome == PickOutcome::Busy) return a;
    e.taken = true;
    if (pick.cell) s.TouchLocXR = pick.cell->x, s.TouchLocYR = pick.cell->y;
    if (r.outcome == PickOutcome::Ignored) return a;

    if (r.outcome != PickOutcome::FirstPick) s.TouchLocX1 = s.TouchLocXR, s.TouchLocY1 = s.TouchLocYR;
    if (r.outcome == PickOutcome::WrongFace) {
        // The chain ends here, but the code runs on below, where the wrong tile becomes the new
        // first pick.
        e.chainBroken = true;
        s.KeepSelectTime = 0;
        s.KeepSelectCount = 0;
        e.penalty = r.penalty;
    } else if (r.outcome != PickOutcome::FirstPick) {
        e.secondPick = true;
        s.SeledName1 = pick.name;
        // The count is 2 just for a moment: a removal sets it to 0, while a pair that does not
        // join falls through to 1 and keeps its chain.
        ++s.SeledCount;
        e.path = r.path;
        if (r.Removes()) {
            e.pairRemoved = true;
            e.cleared = r.outcome == PickOutcome::BoardCleared;
            e.first = {s.TouchLocX0, s.TouchLocY0};
            e.second = {s.TouchLocX1, s.TouchLocY1};
            s.SeledCount = 0;
            s.KeepSelectCount = r.chain;
            s.KeepSelectTime = 0;
            e.score = r.score;
            if (r.popup) {
                e.popup = true;
                e.popupX = r.popupX, e.popupY = r.popupY, e.popupValue = r.popupValue;
                e.score += ChainBonusPoints(context.selChallenge, r.popupValue);
            }
            e.sound = Sound::SD_Paired;
            return a;
        }
    }
    // The cube becomes the first pick.
    e.firstPickSet = true;
    s.TouchLocX0 = s.TouchLocXR;
    s.TouchLocY0 = s.TouchLocYR;
    s.SeledName0 = pick.name;
    s.SeledCount = 1;
    return a;
}

bool HintAccepted(const FunctionKeyInput& in) {
    // Zero or less counts as run out for the three timers.
    return in.enPairAmounmt != 0 && in.FunctionKeyBusyTime <= 0 && in.BusyTime <= 0 && in.ShowHintTime <= 0;
}

bool ReshuffleAccepted(const FunctionKeyInput& in) { return in.BusyTime <= 0 && in.FunctionKeyBusyTime <= 0; }

}  // namespace twinpath
