#pragma once

#include <string>

#include "engine/Math.h"

namespace twinpath {

class Engine;
class InputFeeder;
class MakeCube;

// The game playing itself (--demo): it looks at the screen the way a player
// would and answers with taps fed through the same input path as a mouse or
// a finger. On a board it taps the pair the board remembers, now and then
// asks for a hint or a reshuffle, and moves on from the end panels; in the
// menus it walks through the modes in turn.
class DemoPlayer {
public:
    // humanPace: about two picks a second (a window); otherwise as fast as
    // the rules take taps (headless).
    DemoPlayer(Engine& engine, InputFeeder& feeder, bool humanPace);

    // Call after InputFeeder::BeginFrame, before the frame at `frameTime`.
    void Feed(double frameTime);

    int levelsWon() const { return levelsWon_; }

private:
    bool PlayBoard(double now);
    bool PlayEndPanel();
    bool PlayMenu();
    bool PlayLevelPicker();
    // Press now, release in the next frame, like a short tap.
    bool TapObject(const std::string& path);
    bool TapCell(MakeCube& board, int x, int y);
    void TapAt(Vec2 point);
    bool Active(const std::string& path) const;

    Engine& engine_;
    InputFeeder& feeder_;
    bool humanPace_;
    bool releasePending_ = false;
    Vec2 releaseAt_{0};
    double nextActionAt_ = 0;
    long sceneLoads_ = 0;        // the scene load the last action saw
    int movesThisBoard_ = 0;
    int levelsWon_ = 0;
    int levelsThisMode_ = 0;
    int modeTurn_ = 0;           // which mode the menu chooses next
    bool endHandled_ = false;
    bool startedInMenus_ = false;  // a run from the title walks through every mode
};

}  // namespace twinpath
