/*
 * Turns a timed text script into events and plays them into the engine frame by frame. LoadScript
 * reads the file and hands its text to ParseScript, which makes one event per line, rejects the
 * whole script at the first bad line and sorts the rest by time. Feed then walks that sorted list,
 * and Apply turns each due event into pointer, key or wheel input, a button click or a background
 * notice. A tap spans two calls of Feed: the press in one, the release at the start of the next.
 */
#include "app/Script.h"

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <sstream>

#include "engine/Engine.h"
#include "engine/InputFile.h"
#include "engine/Log.h"

namespace twinpath {

namespace {

// The whole word must be a number: "1.5s" stops at the "s" and fails. errno is cleared first
// because strtod sets it on a range error but never resets it; isfinite refuses "inf" and "nan",
// which strtod accepts.
bool ToDouble(const std::string& s, double& out) {
    if (s.empty()) return false;
    char* end = nullptr;
    errno = 0;
    out = std::strtod(s.c_str(), &end);
    return !errno && *end == '\0' && std::isfinite(out);
}

// Positions and wheel amounts are floats; a number beyond float range would
// reach the input as an infinity.
bool ToFloat(const std::string& s, float& out) {
    double d;
    if (!ToDouble(s, d) || std::fabs(d) > std::numeric_limits<float>::max()) return false;
    out = static_cast<float>(d);
    return true;
}

// The "\r" matters for scripts with Windows line ends, since getline strips only the "\n".
std::string Trim(const std::string& s) {
    const auto b = s.find_first_not_of(" \t\r");
    if (b == std::string::npos) return "";
    const auto e = s.find_last_not_of(" \t\r");
    return s.substr(b, e - b + 1);
}

}  // namespace

ScriptParse ParseScript(const std::string& text, const std::string& fileName) {
    ScriptParse result;
    std::istringstream in(text);
    std::string raw;
    int lineNo = 0;
    // Drops the events read so far, so a caller never gets half a script. lineNo is captured by
    // reference, so the message names the line being read.
    auto fail = [&](const std::string& why) {
        result.events.clear();
        result.error = Printable(fileName) + ":" + std::to_string(lineNo) + ": " + Printable(why);
        return result;
    };
    while (std::getline(in, raw)) {
        ++lineNo;
        const std::string line = Trim(raw);
        // "#" starts a comment only at the head of a line; in "1 tap A # x" the target is "A # x".
        if (line.empty() || line[0] == '#') continue;
        std::istringstream words(line);
        std::vector<std::string> w;
        for (std::string t; words >> t;) w.push_back(t);
        // Only other blanks (a vertical tab, a form feed) on the line.
        if (w.empty()) continue;
        ScriptEvent e;
        e.line = lineNo;
        if (!ToDouble(w[0], e.time) || e.time < 0 || e.time > MaxScriptTime)
            return fail("bad time '" + w[0] + "' (seconds from 0 to " + std::to_string(static_cast<int>(MaxScriptTime)) +
                        ")");
        if (w.size() < 2) return fail("missing verb");
        const std::string& verb = w[1];
        // Joins the words after the verb with single spaces, so a run of blanks inside a name
        // shrinks to one.
        auto rest = [&] {  // object names may hold spaces
            std::string r;
            for (size_t i = 2; i < w.size(); ++i) r += (i > 2 ? " " : "") + w[i];
            return r;
        };
        if (verb == "tap" || verb == "press" || verb == "key") {
            e.verb = verb == "tap" ? ScriptEvent::Verb::Tap : verb == "press" ? ScriptEvent::Verb::Press : ScriptEvent::Verb::Key;
            e.target = rest();
            if (e.target.empty()) return fail(verb + " needs a " + (verb == "key" ? "key name" : "target"));
        } else if (verb == "pointer") {
            // Five words: time, verb, action, X and Y.
            if (w.size() != 5) return fail("pointer needs down|move|up X Y");
            if (w[2] == "down") e.verb = ScriptEvent::Verb::PointerDown;
            else if (w[2] == "move") e.verb = ScriptEvent::Verb::PointerMove;
            else if (w[2] == "up") e.verb = ScriptEvent::Verb::PointerUp;
            else return fail("pointer needs down|move|up, not '" + w[2] + "'");
            float x, y;
            if (!ToFloat(w[3], x) || !ToFloat(w[4], y)) return fail("bad pointer position");
            e.point = Vec2(x, y);
        } else if (verb == "wheel") {
            float d;
            if (w.size() != 3 || !ToFloat(w[2], d)) return fail("wheel needs an amount");
            e.verb = ScriptEvent::Verb::Wheel;
            e.amount = d;
        } else if (verb == "background" || verb == "foreground") {
            if (w.size() != 2) return fail(verb + " takes no argument");
            e.verb = verb == "background" ? ScriptEvent::Verb::Background : ScriptEvent::Verb::Foreground;
        } else {
            return fail("unknown verb '" + verb + "'");
        }
        result.events.push_back(e);
    }
    // Feed stops at the first event that is not yet due, so it needs them in time order. A stable
    // sort keeps lines with equal times in file order, such as a down before its up.
    std::stable_sort(result.events.begin(), result.events.end(),
                     [](const ScriptEvent& a, const ScriptEvent& b) { return a.time < b.time; });
    return result;
}

ScriptParse LoadScript(const std::string& path) {
    const InputFile file = ReadInputFile(path, MaxScriptBytes);
    if (file.ok()) return ParseScript(file.text, path);
    ScriptParse r;
    r.error = Printable(path) + ": the script " + file.reason;
    return r;
}

// Tries the target as given to Find, then as a bare name. An object with a RectTransform gives the
// centre of its rectangle; another is projected through the main camera and fails when it lies
// behind it (z not above 0).
bool ScriptPlayer::ScreenPointOf(Engine& engine, const std::string& nameOrPath, Vec2& out) {
    GameObject* obj = engine.scene().Find(nameOrPath);
    if (!obj) obj = engine.scene().FindByName(nameOrPath);
    if (!obj) return false;
    if (auto* rt = obj->GetComponent<RectTransform>()) {
        out = rt->ScreenRect().center();
        return true;
    }
    if (Camera* cam = engine.mainCamera()) {
        const Vec3 p = cam->WorldToScreenPoint(obj->position());
        out = Vec2(p.x, p.y);
        return p.z > 0;
    }
    return false;
}

void ScriptPlayer::Feed(double frameTime) {
    // The release of the last tap goes out before any new event, so a following press cannot
    // overtake it.
    if (pendingRelease_) {
        feeder_.PointerUp(releaseAt_);
        pendingRelease_ = false;
    }
    // A tap needs the next frame for its release, so it waits for a frame
    // with nothing else of the pointer pending.
    while (next_ < events_.size() && events_[next_].time <= frameTime + 1e-9) {
        // next_ moves on before the event runs, so one that fails is logged once and not tried
        // again.
        Apply(events_[next_++]);
        if (pendingRelease_) break;
    }
}

void ScriptPlayer::Apply(const ScriptEvent& e) {
    const std::string where = "Script line " + std::to_string(e.line) + ": ";
    switch (e.verb) {
        case ScriptEvent::Verb::Tap: {
            Vec2 p;
            if (!ScreenPointOf(engine_, e.target, p)) {
                engine_.log.Warn(where + "no object \"" + e.target + "\" on screen to tap");
                return;
            }
            feeder_.PointerMove(p);
            feeder_.PointerDown(p);
            pendingRelease_ = true;
            // The release uses the point of the press, even if the object has moved by then.
            releaseAt_ = p;
            return;
        }
        // Clicks the button directly, with no pointer input, so its place on the screen does not
        // matter. Unlike a tap, it does not fall back to FindByName.
        case ScriptEvent::Verb::Press: {
            GameObject* obj = engine_.scene().Find(e.target);
            Button* b = obj ? obj->GetComponent<Button>() : nullptr;
            if (!b || !obj->activeInHierarchy()) {
                engine_.log.Warn(where + "no active button \"" + e.target + "\"");
                return;
            }
            b->Click();
            return;
        }
        case ScriptEvent::Verb::Key: feeder_.Key(e.target); return;
        case ScriptEvent::Verb::PointerDown: feeder_.PointerDown(e.point); return;
        case ScriptEvent::Verb::PointerMove: feeder_.PointerMove(e.point); return;
        case ScriptEvent::Verb::PointerUp: feeder_.PointerUp(e.point); return;
        case ScriptEvent::Verb::Wheel: feeder_.Wheel(e.amount); return;
        case ScriptEvent::Verb::Background: engine_.NotifyBackground(true); return;
        case ScriptEvent::Verb::Foreground: engine_.NotifyBackground(false); return;
    }
}

}  // namespace twinpath
