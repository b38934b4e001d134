#pragma once

#include <set>
#include <string>
#include <vector>

#include "engine/Math.h"

namespace twinpath {

enum class TouchPhase { Began, Moved, Stationary, Ended, Canceled };

struct Touch {
    int fingerId = 0;
    Vec2 position{0};       // screen pixels, origin bottom-left
    Vec2 deltaPosition{0};  // movement since the last frame
    TouchPhase phase = TouchPhase::Began;
};

// What the game reads of the input in one frame.
struct InputState {
    std::vector<Touch> touches;
    bool multiTouchEnabled = false;

    Vec2 mousePosition{0};
    bool buttonDown = false;  // pointer button 0 pressed this frame
    bool buttonHeld = false;
    bool buttonUp = false;    // released this frame
    float scrollWheel = 0.0f;
    // Keys pressed this frame, by name: "Escape" (also a phone's Back),
    // "Return", "Space", "Tab", "Shift+Tab", "Left", "Right", "Up", "Down",
    // "Plus", "Minus", a letter "A".."Z", or "Ctrl+Z" for a letter with Ctrl.
    // A held arrow repeats; other keys count once per press.
    std::set<std::string> keysDown;

    int touchCount() const { return static_cast<int>(touches.size()); }
    bool GetMouseButtonDown(int b) const { return b == 0 && buttonDown; }
    bool GetMouseButton(int b) const { return b == 0 && buttonHeld; }
    bool GetMouseButtonUp(int b) const { return b == 0 && buttonUp; }
    float GetAxis(const std::string& name) const { return name == "Mouse ScrollWheel" ? scrollWheel : 0.0f; }
    bool GetKeyDown(const std::string& key) const { return keysDown.count(key) > 0; }
};

// Turns raw pointer, touch, wheel and key events from a backend into the
// per-frame InputState. The first touch drives pointer button 0; further
// fingers only count while multi-touch is enabled.
class InputFeeder {
public:
    explicit InputFeeder(InputState& state) : state_(state) {}

    // Clears the this-frame flags and ends finished touches; call before the
    // events of a new frame.
    void BeginFrame();

    void PointerDown(Vec2 pos);
    void PointerMove(Vec2 pos);
    void PointerUp(Vec2 pos);
    void Wheel(float delta) { state_.scrollWheel += delta; }
    void Key(const std::string& name) { state_.keysDown.insert(name); }

    void TouchDown(int finger, Vec2 pos);
    void TouchMove(int finger, Vec2 pos);
    void TouchUp(int finger, Vec2 pos);

private:
    Touch* FindTouch(int finger);
    InputState& state_;
    int pointerFinger_ = -1;  // the touch that drives the pointer
};

}  // namespace twinpath
