#pragma once

#include <string>
#include <vector>

#include "engine/Math.h"

namespace twinpath {

class Engine;
class InputFeeder;

// One timed input event of a script file.
struct ScriptEvent {
    enum class Verb { Tap, Press, Key, PointerDown, PointerMove, PointerUp, Wheel, Background, Foreground };
    double time = 0;  // seconds from the start of the run
    Verb verb = Verb::Tap;
    std::string target;  // object name or path, button path, key name
    Vec2 point{0};       // pointer position, pixels
    float amount = 0;    // wheel
    int line = 0;        // source line, for messages
};

struct ScriptParse {
    std::vector<ScriptEvent> events;  // sorted by time, stable
    std::string error;                // "script.txt:3: ..." when a line is bad
};

// A script runs for a day at most: later times are typing errors.
inline constexpr double MaxScriptTime = 24 * 60 * 60;
// A long hand-written or recorded script is some kilobytes; more than this
// is some other file.
inline constexpr std::size_t MaxScriptBytes = 4 * 1024 * 1024;

// Reads a whole script; one bad line rejects it all.
ScriptParse ParseScript(const std::string& text, const std::string& fileName);
ScriptParse LoadScript(const std::string& path);

// Feeds due script events into the input of each frame, through the same
// path as real input. A tap presses in one frame and releases in the next.
class ScriptPlayer {
public:
    ScriptPlayer(Engine& engine, InputFeeder& feeder, std::vector<ScriptEvent> events)
        : engine_(engine), feeder_(feeder), events_(std::move(events)) {}

    // Call after InputFeeder::BeginFrame and before the frame that will run
    // at time `frameTime`.
    void Feed(double frameTime);
    bool done() const { return next_ >= events_.size() && !pendingRelease_; }

    // Screen point of an object: the centre of a UI rect, or the projection
    // of its position through the main camera. False when it has neither.
    static bool ScreenPointOf(Engine& engine, const std::string& nameOrPath, Vec2& out);

private:
    void Apply(const ScriptEvent& e);
    Engine& engine_;
    InputFeeder& feeder_;
    std::vector<ScriptEvent> events_;
    size_t next_ = 0;
    bool pendingRelease_ = false;
    Vec2 releaseAt_{0};
};

}  // namespace twinpath
