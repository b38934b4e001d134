#pragma once

// The player's choices as a game scene takes them when it starts, made safe
// to use as indices: the board and the play screen clean them the same way,
// so the level played is the level whose records are kept.

namespace twinpath {

class Log;

struct GameSelection {
    int SelLevel = 0;
    int SelStyle = 0;
    int SelChallenge = 0;
    int SelChallDiff = 0;
    bool SelModern = false;

    // The selection state as the menus left it.
    static GameSelection Current();

    // A style outside 0..4, a difficulty outside 0..3, a challenge set other
    // than 0 or 1, or a level outside its table falls back to 0, each with a
    // log line; level -1 (the layout file) stays. The modern option exists
    // only in the difficulty mode.
    void Sanitize(Log& log);

    // The current selection, sanitized, with a fallback written back to the
    // selection state: the board and the play screen both take it when a
    // game starts, and the second finds nothing left to warn about. The
    // modern option is not written back: it stays the player's choice for
    // the difficulty mode.
    static GameSelection Take(Log& log);
};

}  // namespace twinpath
