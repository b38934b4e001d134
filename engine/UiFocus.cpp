/*
 * Moves a keyboard focus between on-screen buttons and marks the focused one with a ring object
 * parented to it. Step looks at one frame's input and either drops the focus, moves it or clicks;
 * for a key press it has Reachable rebuild the button list from the live scene, then looks the
 * focused button up in that list. Nothing is cached between presses but two raw pointers, the
 * focused button and the ring, which Reset clears together. HoldKeys counts only if it is called
 * before Step in the same frame.
 */
#include "engine/UiFocus.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/Engine.h"

namespace twinpath {

namespace {

// Reference pixels the highlight stands out around its button.
constexpr float kRingMargin = 14.0f;
constexpr float kBarWidth = 6.0f;

// Accepts null. It asks only about visibility, so callers check interactable and covering
// themselves.
bool Shown(const Button* b) {
    const GameObject* o = b ? b->gameObject() : nullptr;
    return o && !o->destroyed() && o->activeInHierarchy();
}

Vec2 CentreOf(const Button* b) {
    const auto* rt = b->gameObject()->GetComponent<RectTransform>();
    return rt ? rt->ScreenRect().center() : Vec2(0);
}

}  // namespace

// Stores the frame number instead of a flag, so the hold lapses by itself once frameCount moves
// on.
void UiFocus::HoldKeys() { heldFrame_ = engine_.time.frameCount; }

// Destroys the ring instead of only hiding it, so the next ShowRing builds a new one. With no ring
// and no focus it changes nothing.
void UiFocus::Reset() {
    HideRing();
    if (ring_ && !ring_->destroyed()) engine_.Destroy(ring_);
    ring_ = nullptr;
    focused_ = nullptr;
}

std::vector<Button*> UiFocus::Reachable() const {
    // Canvases by drawing order, as the pointer sees them.
    std::vector<GameObject*> canvases;
    for (GameObject* root : engine_.scene().roots()) {
        const Canvas* canvas = root->GetComponent<Canvas>();
        if (!canvas || root->destroyed() || !root->activeSelf()) continue;
        if (engine_.paused() && !canvas->activeWhilePaused) continue;
        canvases.push_back(root);
    }
    // The sort is stable and the walk below runs backwards, so of two canvases with equal
    // sortingOrder the later root is searched first.
    std::stable_sort(canvases.begin(), canvases.end(), [](GameObject* a, GameObject* b) {
        return a->GetComponent<Canvas>()->sortingOrder < b->GetComponent<Canvas>()->sortingOrder;
    });
    const Vec2 screen = engine_.screenSize;
    for (auto it = canvases.rbegin(); it != canvases.rend(); ++it) {
        std::vector<Button*> found;
        std::vector<GameObject*> stack{*it};
        while (!stack.empty()) {
            GameObject* o = stack.back();
            stack.pop_back();
            // Skipping here also skips the children, so a hidden panel's buttons are never looked
            // at.
            if (o->destroyed() || !o->activeSelf()) continue;
            auto* b = o->GetComponent<Button>();
            const auto* rt = o->GetComponent<RectTransform>();
            // A button that only takes presses (a backdrop) is nothing to press.
            if (b && rt && b->interactable && b->onClick) {
                const RectTransform::Rect r = rt->ScreenRect();
                const Vec2 c = r.center();
                const bool onScreen = r.size.x > 0 && r.size.y > 0 && c.x >= 0 && c.y >= 0 && c.x <= screen.x &&
                                      c.y <= screen.y;
                if (onScreen && engine_.ButtonAt(c) == b) found.push_back(b);
            }
            for (GameObject* child : o->children()) stack.push_back(child);
        }
        // A canvas with nothing to press, such as a plain overlay, lets the search fall through to
        // the one below it.
        if (found.empty()) continue;
        // Reading order: rows from the top, left to right within a row.
        std::sort(found.begin(), found.end(), [](const Button* a, const Button* b) {
            const Vec2 ca = CentreOf(a), cb = CentreOf(b);
            const float rowTolerance = 8.0f;
            if (std::fabs(ca.y - cb.y) > rowTolerance) return ca.y > cb.y;
            return ca.x < cb.x;
        });
        return found;
    }
    return {};
}

// The direction must not be zero, since it is normalized; Step gets here only with an arrow key
// down. Equal scores keep the button listed first.
Button* UiFocus::Nearest(const std::vector<Button*>& among, const Button* from, Vec2 direction) {
    if (!from) return nullptr;
    const Vec2 origin = CentreOf(from);
    const Vec2 d = glm::normalize(direction);
    const Vec2 side(-d.y, d.x);
    Button* best = nullptr;
    float bestScore = std::numeric_limits<float>::max();
    for (Button* b : among) {
        if (b == from) continue;
        const Vec2 v = CentreOf(b) - origin;
        const float ahead = glm::dot(v, d);
        // Drops buttons behind or level with the origin, including those less than about a pixel
        // ahead.
        if (ahead <= 1.0f) continue;
        const float across = std::fabs(glm::dot(v, side));
        // Off to the side counts more than far ahead, so that Down from a
        // row's left button goes to the left button of the next row.
        const float score = ahead + 3.0f * across;
        // Going down from (100, 500), a button at (100, 400) scores 100, while one at (160, 440)
        // scores 60 + 3 * 60 = 240 and loses although it is closer.
        if (score < bestScore) {
            bestScore = score;
            best = b;
        }
    }
    return best;
}

void UiFocus::Step() {
    const InputState& in = engine_.input;
    bool pointer = in.buttonDown;
    for (const Touch& t : in.touches) pointer = pointer || t.phase == TouchPhase::Began;
    if (pointer || heldFrame_ == engine_.time.frameCount) {
        // The pointer's player, or a screen that reads the keys itself.
        if (focused_) Reset();
        return;
    }
    const bool next = in.GetKeyDown("Tab"), back = in.GetKeyDown("Shift+Tab");
    const bool press = in.GetKeyDown("Return") || in.GetKeyDown("Space");
    Vec2 direction(0);
    if (in.GetKeyDown("Left")) direction = Vec2(-1, 0);
    if (in.GetKeyDown("Right")) direction = Vec2(1, 0);
    if (in.GetKeyDown("Up")) direction = Vec2(0, 1);
    if (in.GetKeyDown("Down")) direction = Vec2(0, -1);
    const bool move = next || back || direction != Vec2(0);
    // On a frame without keys only the focused button is checked, which spares the walk over the
    // scene.
    if (!move && !press) {
        // A panel that opened over the focused button, or the button gone.
        if (focused_ && (!Shown(focused_) || !focused_->interactable || engine_.ButtonAt(CentreOf(focused_)) != focused_))
            Reset();
        return;
    }
    const std::vector<Button*> reach = Reachable();
    if (reach.empty()) {
        Reset();
        return;
    }
    const auto at = std::find(reach.begin(), reach.end(), focused_);
    // Also taken when the focused button has left the list, for instance because something covers
    // it now.
    if (at == reach.end()) {
        // The first key shows where the focus is; it presses nothing yet.
        Focus(back ? reach.back() : reach.front());
        return;
    }
    if (press) {
        Button* b = focused_;
        if (engine_.ButtonAt(CentreOf(b)) == b) b->Click();
        return;
    }
    // Adding n before the modulo keeps Shift+Tab from going negative: from index 0 of 4 it gives
    // (0 + 4 - 1) % 4 = 3, the last button.
    const long i = at - reach.begin(), n = static_cast<long>(reach.size());
    if (next) Focus(reach[static_cast<std::size_t>((i + 1) % n)]);
    else if (back) Focus(reach[static_cast<std::size_t>((i + n - 1) % n)]);
    else if (Button* b = Nearest(reach, focused_, direction)) Focus(b);
}

void UiFocus::Focus(Button* b) {
    focused_ = b;
    ShowRing();
}

void UiFocus::ShowRing() {
    if (!Shown(focused_)) return;
    GameObject* button = focused_->gameObject();
    const auto* brt = button->GetComponent<RectTransform>();
    if (!brt) return;
    if (!ring_ || ring_->destroyed()) {
        // A child of the button, made last: it draws over the button's
        // labels and goes where the button goes.
        ring_ = engine_.CreateObject(RingName, button);
        ring_->AddComponent<RectTransform>();
        if (auto sprite = engine_.resources.Find<Sprite>(RingSprite)) {
            auto* image = ring_->AddComponent<Image>();
            image->sprite = sprite;
            // The ring lies over the button, so it must not be a pointer target itself.
            image->raycastTarget = false;
        } else {
            // Four plain bars around the button.
            for (int side = 0; side < 4; ++side) {
                GameObject* bar = engine_.CreateObject("Bar" + std::to_string(side), ring_);
                auto* rt = bar->AddComponent<RectTransform>();
                const bool vertical = side >= 2;
                // Sides 0 to 3 are top, bottom, left and right, each bar centred on its edge of
                // the ring.
                rt->anchor = vertical ? Vec2(side == 2 ? 0.0f : 1.0f, 0.5f) : Vec2(0.5f, side == 0 ? 1.0f : 0.0f);
                auto* image = bar->AddComponent<Image>();
                image->color = Color(1.0f, 0.86f, 0.35f, 1.0f);
                image->raycastTarget = false;
            }
        }
    } else {
        ring_->SetParent(button);
    }
    ring_->SetActive(true);
    auto* rt = ring_->GetComponent<RectTransform>();
    rt->anchor = Vec2(0.5f);
    rt->offset = Vec2(0);
    // The margin counts on both sides: a 200 by 80 button gets a 228 by 108 ring.
    rt->size = brt->size + Vec2(2 * kRingMargin);
    for (GameObject* bar : ring_->children()) {
        auto* bt = bar->GetComponent<RectTransform>();
        // Only the left and right bars were anchored at exactly 0.5 in y, so this tells them
        // apart. A ring with a sprite has no bars and skips the loop.
        const bool vertical = bt->anchor.y == 0.5f;
        bt->size = vertical ? Vec2(kBarWidth, rt->size.y) : Vec2(rt->size.x, kBarWidth);
    }
}

void UiFocus::HideRing() {
    if (ring_ && !ring_->destroyed()) ring_->SetActive(false);
}

}  // namespace twinpath
