/*
 * Shows one bar of text that follows the store's trouble. Create builds it hidden, on an object
 * that outlives scene changes, and Update compares the store's state with shown_ each time it
 * runs. A new trouble shows its text for ShowSeconds, and a return to None hides the bar at once.
 * shown_ keeps its value when the time runs out, so the same trouble is not announced again until
 * the state has changed in between.
 */
#include "app/StoreNotice.h"

#include <algorithm>

#include "engine/Engine.h"

namespace twinpath {

namespace {
constexpr float kBarWidth = 1080;  // reference units, the whole width as designed
}  // namespace

StoreNotice* StoreNotice::Create(Engine& engine) {
    GameObject* root = engine.CreateObject(RootName);
    auto* canvas = root->AddComponent<Canvas>();
    canvas->sortingOrder = SortingOrder;
    canvas->activeWhilePaused = true;
    engine.DontDestroyOnLoad(root);
    auto* notice = root->AddComponent<StoreNotice>();
    notice->runsWhilePaused = true;

    GameObject* bar = engine.CreateObject("Bar", root);
    auto* rt = bar->AddComponent<RectTransform>();
    rt->anchor = {0.5f, 1.0f};
    rt->offset = {0, -80};
    rt->size = {kBarWidth, 160};
    auto* back = bar->AddComponent<Image>();
    back->color = Color(0.12f, 0.12f, 0.15f, 0.9f);
    back->raycastTarget = false;  // a notice: what lies under it still takes its taps
    GameObject* label = engine.CreateObject("Text", bar);
    auto* lrt = label->AddComponent<RectTransform>();
    lrt->size = {1000, 150};
    notice->text_ = label->AddComponent<Text>();
    notice->text_->fontSize = 34;
    notice->text_->color = Color(1, 1, 1, 1);
    bar->SetActive(false);
    notice->bar_ = bar;
    return notice;
}

double StoreNotice::IdleSeconds() const {
    // A change that Update has not taken up yet wants a frame now; after that only the moment of
    // hiding matters.
    if (engine().store.trouble() != shown_) return 0.0;
    if (bar_ && bar_->activeSelf()) return std::max(0.0, hideAt_ - engine().time.time);
    return kIdleForever;
}

void StoreNotice::Update() {
    // The canvas's own rule for the window, held down where the bar would be
    // wider than a tall phone.
    const Vec2 screen = engine().screenSize;
    if (auto* canvas = gameObject()->GetComponent<Canvas>(); canvas && screen.x > 0 && screen.y > 0) {
        // A window 540 pixels wide caps the scale at 0.5, so the bar of 1080 units just fits.
        const float scale = std::min(Canvas{}.ScaleFor(screen), screen.x / kBarWidth);
        canvas->referenceResolution = screen / scale;
        canvas->matchWidthOrHeight = 0.5f;
    }
    const StoreTrouble trouble = engine().store.trouble();
    const double now = engine().time.time;
    if (trouble != shown_) {
        shown_ = trouble;
        if (trouble != StoreTrouble::None) {
            text_->text = StoreTroubleText(trouble);
            hideAt_ = now + ShowSeconds;
        }
        bar_->SetActive(trouble != StoreTrouble::None);
    } else if (bar_->activeSelf() && now >= hideAt_) {
        bar_->SetActive(false);
    }
}

}  // namespace twinpath
