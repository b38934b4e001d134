#pragma once

// Keyboard reach for every screen's buttons: Tab, Shift+Tab and the arrows
// move a focus highlight between the buttons a tap could press now, Return
// and Space press the focused one. Nothing shows until a key asks for it,
// and a press of the pointer hides it again.

#include <string>
#include <vector>

#include "engine/Math.h"

namespace twinpath {

class Button;
class Engine;
class GameObject;

class UiFocus {
public:
    explicit UiFocus(Engine& engine) : engine_(engine) {}

    // The picture the highlight shows; without it the highlight is drawn
    // as a plain frame of four bars.
    static constexpr char RingSprite[] = "Menu/focus_ring";
    static constexpr char RingName[] = "FocusRing";

    // A screen that reads the same keys itself this frame (the board's
    // cursor) holds them: the focus then neither moves nor presses.
    void HoldKeys();
    // Once a frame, after every behaviour's update.
    void Step();
    // Forgets the focus (a new scene).
    void Reset();

    Button* focused() const { return focused_; }

    // The buttons a key may focus now: on the topmost canvas that has any,
    // each interactable, bound, shown and the button a tap on its centre
    // would press (so nothing covers it), in reading order.
    std::vector<Button*> Reachable() const;
    // From `from` in the direction (dx, dy) (screen pixels, y up): the
    // nearest button that way, preferring those straight ahead; null when
    // none lies that way.
    static Button* Nearest(const std::vector<Button*>& among, const Button* from, Vec2 direction);

private:
    void Focus(Button* b);
    void ShowRing();
    void HideRing();
    bool StillReachable(const std::vector<Button*>& reachable) const;

    Engine& engine_;
    Button* focused_ = nullptr;
    GameObject* ring_ = nullptr;
    long heldFrame_ = -1;
};

}  // namespace twinpath
