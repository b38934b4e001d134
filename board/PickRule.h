#pragma once

// What a pick, a hint request or a reshuffle request does, decided on the
// grid and the board's timers alone. The board behaviour applies the answer
// to its objects, sounds and the play status; nothing here changes state.

#include <optional>
#include <string>
#include <string_view>

#include "board/BoardGrid.h"

namespace twinpath {

struct CubeCell {
    int x, y;
};

// The column and row of a cube name "prefix:number:x:y" (each field read
// as at most two digits); none when the name does not hold three colons
// followed by both fields.
std::optional<CubeCell> ReadCubeCell(std::string_view name);

struct PickInput {
    std::optional<CubeCell> cell;  // read from the picked cube's name
    bool sameCubeAgain = false;    // the name of the first pick
    int seledCount = 0;            // 0 nothing picked, 1 a first pick
    int firstX = 0, firstY = 0;    // the first pick's cell
    float busyTime = 0, repTime = 0;
    int selChallenge = 0;
    float keepSelectTime = 0, keepSelectTimeMax = 4.0f;
    int keepSelectCount = 0;
    int cardAmount = 0;  // tiles left before this pick
};

enum class PickOutcome {
    Busy,          // refused outright while the board is busy
    Ignored,       // accepted but holds no pick (bad cell, the same cube again)
    FirstPick,     // the cube becomes the first pick
    WrongFace,     // another face: the chain ends, challenge mode pays, the cube becomes the first pick
    NotJoined,     // the same face with no path: the cube becomes the first pick
    Removal,       // the pair goes
    BoardCleared,  // the pair goes and it was the last one
};

struct PickResult {
    PickOutcome outcome = PickOutcome::Ignored;
    float penalty = 0;  // seconds added to the clock
    Connection path;    // the connection of a same-face second pick
    int score = 0;      // points of a removal
    int chain = 0;      // the quick-match chain after a removal
    // A removal that brings the chain to four or more starts a popup.
    bool popup = false;
    int popupX = 0, popupY = 0, popupValue = 0;

    bool Removes() const { return outcome == PickOutcome::Removal || outcome == PickOutcome::BoardCleared; }
};

PickResult DecidePick(const BoardGrid& grid, const PickInput& in);

// Where a keyboard cursor on `from` goes for a step (dx, dy) in grid cells:
// the next tile straight that way, past free cells, removed tiles and
// walls; when the line holds none, the nearest tile on that side (being
// off to the side counts double). None when no tile lies that way.
std::optional<CubeCell> NextTileCell(const BoardGrid& grid, CubeCell from, int dx, int dy);
// The tile nearest `to` (ties in scan order); none on a cleared board.
std::optional<CubeCell> NearestTileCell(const BoardGrid& grid, CubeCell to);

// The selection cycle between picks, kept in one place: the board holds it,
// Apply makes the next one, and the published pick count is a copy of it.
struct PickState {
    int SeledCount = 0;                  // 0 nothing picked, 1 a first pick
    int TouchLocX0 = 0, TouchLocY0 = 0;  // the first pick's cell
    int TouchLocX1 = 0, TouchLocY1 = 0;  // the latest second pick's cell
    int TouchLocXR = 0, TouchLocYR = 0;  // the latest pick's cell
    std::string SeledName0, SeledName1;  // the cube names of those picks
    float KeepSelectTime = 0;            // seconds since the chain last moved
    int KeepSelectCount = 0;             // the quick-match chain
};

// A tap on a cube: its name as the message carried it and the cell read
// from that name, once.
struct Pick {
    std::string name;
    std::optional<CubeCell> cell;
};
Pick ReadPick(const std::string& name);

// What the board's timers and the play status say when the pick comes.
struct PickContext {
    float busyTime = 0, repTime = 0;
    int selChallenge = 0;
    float keepSelectTimeMax = 4.0f;
    int cardAmount = 0;  // tiles left before this pick
};

PickResult DecidePick(const BoardGrid& grid, const PickState& state, const Pick& pick, const PickContext& context);

// What a decided pick does to the board, the objects and the play status.
struct PickEvents {
    PickOutcome outcome = PickOutcome::Ignored;
    bool taken = false;         // not refused as busy: the hint and the no-pair word end
    bool firstPickSet = false;  // the picked cube is now the first pick (its marker shows)
    bool secondPick = false;    // a second pick of a face: its place and name are kept
    bool chainBroken = false;   // a pick of another face
    bool pairRemoved = false;   // the two cells leave the grid along `path`
    bool cleared = false;       // and they were the last pair
    CubeCell first{0, 0}, second{0, 0};
    Connection path;
    float penalty = 0;  // seconds added to the clock
    int score = 0;      // points: the removal's and a chain bonus's
    int sound = 0;      // a sound request, 0 none
    // A chain of four or more shows a popup over this cell.
    bool popup = false;
    int popupX = 0, popupY = 0, popupValue = 0;
};

struct AppliedPick {
    PickState state;
    PickEvents events;
};

// The next selection cycle and what happened, from the decision alone.
AppliedPick Apply(const PickState& state, const Pick& pick, const PickResult& r, const PickContext& context);

// Points a chain bonus popup pays (challenge mode only).
int ChainBonusPoints(int selChallenge, int popupValue);

// Seconds a pick of another face adds to the challenge clock.
inline constexpr float WrongPickPenalty = 3.0f;

struct FunctionKeyInput {
    int enPairAmounmt = 0;  // removable pairs now
    float FunctionKeyBusyTime = 0, BusyTime = 0, ShowHintTime = 0;
};

// A hint needs a pair to show, idle keys and no hint already showing.
bool HintAccepted(const FunctionKeyInput& in);
// A reshuffle needs idle keys; it does not need a pair.
bool ReshuffleAccepted(const FunctionKeyInput& in);

}  // namespace twinpath
