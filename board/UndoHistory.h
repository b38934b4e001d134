#pragma once

// The removals a player can take back, newest last. Each entry holds only
// what one removal changed: the two cells and their cubes' names, the
// counts, score and chain from just before it, and - when the removal left
// no pair and the board reshuffled itself - where every tile stood before
// that reshuffle. The board behaviour makes the cubes again; nothing here
// touches an object.
//
// A reshuffle the player asks for starts the history afresh: it is a move
// of its own that costs an allowance, and taking it back would either hand
// the allowance back (a free new deal each time) or waste it. The
// reshuffle the board makes by itself belongs to the removal that left no
// pair, so undoing that removal puts the tiles back where they were.

#include <cstddef>
#include <string>
#include <vector>

#include "board/BoardGrid.h"

namespace twinpath {

// One cell as a removal or a reshuffle found it.
struct SavedCell {
    int x = 0, y = 0;
    int Idx = 0, Type = 0;
    GameObject* Cobj = nullptr;
    std::string name;  // the cube's name then ("MJ:..." or "MI:...")
};

// The play status and board values a removal changes, as they were before it.
struct SavedCounts {
    int CardAmount = 0;
    int CurrentScore = 0;
    int enPairAmounmt = 0;
    int enPairHitX1 = -1, enPairHitY1 = -1, enPairHitX2 = -1, enPairHitY2 = -1;
    int enPairSel1 = 0, enPairSel2 = 0;
    int KeepSelectCount = 0;
    float KeepSelectTime = 0;
};

struct RemovalSnapshot {
    SavedCell first, second;
    SavedCounts counts;
    // The chain popup the removal started, to be taken down with it.
    int popupSlot = -1;
    GameObject* popup = nullptr;
    // Every cell that held a tile since the deal (tiles and cleared cells),
    // as the board's own reshuffle found them; empty when none followed.
    std::vector<SavedCell> beforeReshuffle;
    bool reshuffled = false;
};

class UndoHistory {
public:
    // The cells of a removal of (x1, y1) and (x2, y2), before it happens.
    static RemovalSnapshot TakeRemoval(const BoardGrid& grid, int x1, int y1, int x2, int y2);
    // Every cell a reshuffle may change: tiles and cleared cells of the
    // whole board (a reshuffle over the board moves tiles onto cleared
    // cells). Walls and never-used cells never change.
    static std::vector<SavedCell> TakeArrangement(const BoardGrid& grid);

    // Writes an arrangement back. A tile's cube is the one that now carries
    // its number, wherever a later deal put it, so no cube is lost or shown
    // twice; cleared cells get what they held.
    static void RestoreArrangement(BoardGrid& grid, const std::vector<SavedCell>& cells);
    // Puts a removed cell back; its cube is given by the caller.
    static void RestoreCell(BoardGrid& grid, const SavedCell& cell, GameObject* cube);

    void Push(RemovalSnapshot s) { stack_.push_back(std::move(s)); }
    bool empty() const { return stack_.empty(); }
    std::size_t size() const { return stack_.size(); }
    RemovalSnapshot& Top() { return stack_.back(); }
    RemovalSnapshot Pop() {
        RemovalSnapshot s = std::move(stack_.back());
        stack_.pop_back();
        return s;
    }
    // The board reshuffled itself after the latest removal: the tiles as
    // they stood go with that removal. Only the first attempt counts.
    void NoteReshuffle(const BoardGrid& grid);
    void Clear() { stack_.clear(); }

private:
    std::vector<RemovalSnapshot> stack_;
};

}  // namespace twinpath
