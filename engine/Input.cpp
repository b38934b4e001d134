/*
 * Folds a frame's raw input events into one shared InputState that the game reads. BeginFrame has
 * to come first, as it resets what lasts a single frame; the event calls then add to it. Touch
 * events update the touch list, and those of the driving finger are also passed on as pointer
 * events.
 */
#include "engine/Input.h"

#include <algorithm>

namespace twinpath {

void InputFeeder::BeginFrame() {
    state_.buttonDown = false;
    state_.buttonUp = false;
    state_.scrollWheel = 0.0f;
    state_.keysDown.clear();
    auto& t = state_.touches;
    t.erase(std::remove_if(t.begin(), t.end(),
                           [](const Touch& x) {
                               // A finished touch stays listed until the next frame begins, so the
                               // game gets to see its last phase.
                               return x.phase == TouchPhase::Ended || x.phase == TouchPhase::Canceled;
                           }),
            t.end());
    for (auto& x : t) {
        x.phase = TouchPhase::Stationary;
        x.deltaPosition = Vec2(0);
    }
}

void InputFeeder::PointerDown(Vec2 pos) {
    state_.mousePosition = pos;
    if (!state_.buttonHeld) state_.buttonDown = true;
    state_.buttonHeld = true;
}

void InputFeeder::PointerMove(Vec2 pos) { state_.mousePosition = pos; }

void InputFeeder::PointerUp(Vec2 pos) {
    state_.mousePosition = pos;
    if (state_.buttonHeld) state_.buttonUp = true;
    state_.buttonHeld = false;
}

Touch* InputFeeder::FindTouch(int finger) {
    for (auto& t : state_.touches)
        if (t.fingerId == finger) return &t;
    return nullptr;
}

void InputFeeder::TouchDown(int finger, Vec2 pos) {
    if (FindTouch(finger)) return;
    // With other touches still listed, a new finger never takes over the pointer, even if the
    // driving finger has lifted.
    const bool first = state_.touches.empty();
    if (!first && !state_.multiTouchEnabled) return;
    state_.touches.push_back(Touch{finger, pos, Vec2(0), TouchPhase::Began});
    if (first) {
        pointerFinger_ = finger;
        PointerDown(pos);
    }
}

void InputFeeder::TouchMove(int finger, Vec2 pos) {
    Touch* t = FindTouch(finger);
    if (!t) return;
    // Moves within a frame add up: from x 10 to 13 to 18 gives 3 + 5 = 8.
    t->deltaPosition += pos - t->position;
    t->position = pos;
    // Began outlasts a move in the same frame, otherwise the game would miss the start of the
    // touch.
    if (t->phase != TouchPhase::Began) t->phase = TouchPhase::Moved;
    if (finger == pointerFinger_) PointerMove(pos);
}

void InputFeeder::TouchUp(int finger, Vec2 pos) {
    Touch* t = FindTouch(finger);
    if (!t) return;
    t->deltaPosition += pos - t->position;
    t->position = pos;
    t->phase = TouchPhase::Ended;
    if (finger == pointerFinger_) {
        PointerUp(pos);
        pointerFinger_ = -1;
    }
}

}  // namespace twinpath
