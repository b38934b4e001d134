/*
 * Builds the banner, full-screen card and inspector once, then keeps them matched to the service's
 * state. Each Update ticks the service, handles Escape and ends in Sync, which fits the layout to
 * the window, shows or hides the three parts and sets the pauses. The overlay holds no ad state of
 * its own, so whatever changes the service is seen at the next Sync. Once Detach has cleared
 * service_, Sync hides everything and lifts both pauses.
 */
#include "ads/AdOverlay.h"

#include <algorithm>

#include "ads/AdService.h"
#include "engine/Engine.h"

namespace twinpath::ads {

namespace {

// The anchor is a fraction of the parent, and the offset is counted from that point: {0.5, 0} is
// the middle of the lower edge, {0.5, 1} that of the upper.
GameObject* Panel(Engine& e, const char* name, GameObject* parent, Vec2 anchor, Vec2 offset, Vec2 size, Color color) {
    GameObject* o = e.CreateObject(name, parent);
    auto* rt = o->AddComponent<RectTransform>();
    rt->anchor = anchor;
    rt->offset = offset;
    rt->size = size;
    o->AddComponent<Image>()->color = color;
    return o;
}

// Leaves the anchor at the component's default; a caller that needs another edge changes it
// afterwards, as Build does for the inspector title.
Text* Label(Engine& e, const char* name, GameObject* parent, Vec2 offset, Vec2 size, const std::string& text,
            int fontSize, Color color, bool bold = false) {
    GameObject* o = e.CreateObject(name, parent);
    auto* rt = o->AddComponent<RectTransform>();
    rt->offset = offset;
    rt->size = size;
    auto* t = o->AddComponent<Text>();
    t->text = text;
    t->fontSize = fontSize;
    t->color = color;
    t->bold = bold;
    return t;
}

GameObject* CloseButton(Engine& e, GameObject* parent, Vec2 offset, std::function<void()> onClick) {
    // The name is part of FullScreenClosePath and InspectorClosePath in the header, so they must
    // change together.
    GameObject* b = Panel(e, "PbClose", parent, {0.5f, 0.5f}, offset, {420, 130}, Color(0.2f, 0.45f, 0.85f, 1));
    b->AddComponent<Button>()->onClick = std::move(onClick);
    Label(e, "Label", b, {0, 0}, {420, 130}, "Close", 56, Color(1, 1, 1, 1), true);
    return b;
}

const Color Ink(0.15f, 0.15f, 0.18f, 1);
const Color Badge(0.98f, 0.76f, 0.18f, 1);

// Reference units the full-screen card needs across and up, with a margin,
// and the inspector panel's height where the window has room for it.
constexpr float kCardRoomWidth = 940;
// The card built below is 880 by 1240, so both limits leave 60 units over.
constexpr float kCardRoomHeight = 1300;
constexpr float kInspectorHeight = 1500;
constexpr float kInspectorMargin = 60;

}  // namespace

AdOverlay* AdOverlay::Create(Engine& engine, AdService& service) {
    GameObject* root = engine.CreateObject(RootName);
    auto* canvas = root->AddComponent<Canvas>();
    canvas->sortingOrder = SortingOrder;
    canvas->activeWhilePaused = true;
    engine.DontDestroyOnLoad(root);
    auto* overlay = root->AddComponent<AdOverlay>();
    // Sync pauses the game while an ad or the inspector shows. The overlay has to keep running
    // then, or nothing would tick the service or react to Escape.
    overlay->runsWhilePaused = true;
    // Must be set before Build, which ends in a Sync that reads the service.
    overlay->service_ = &service;
    overlay->Build();
    return overlay;
}

void AdOverlay::Build() {
    Engine& e = gameObject()->engine();
    GameObject* root = gameObject();
    const AdSize bannerSize = AdSize::AdaptiveFullWidth(ScreenOrientation::Portrait);
    const Vec2 bs(static_cast<float>(bannerSize.width), static_cast<float>(bannerSize.height));

    // The vertical offset is half the banner's height, 80 for 160, which rests its lower edge on
    // the bottom of the screen.
    banner_ = Panel(e, "Banner", root, {0.5f, 0.0f}, {0, bs.y / 2}, bs, Color(0.96f, 0.96f, 0.93f, 1));
    Panel(e, "Badge", banner_, {0.0f, 0.5f}, {110, 0}, {180, 70}, Badge);
    Label(e, "BadgeText", banner_, {-430, 0}, {180, 70}, "Test ad", 36, Ink, true);
    Label(e, "Caption", banner_, {90, 0}, {800, 100}, "This is a test banner.", 44, Ink);

    // The backdrop reaches past any window shape and takes every press.
    fullScreen_ = Panel(e, "FullScreen", root, {0.5f, 0.5f}, {0, 0}, {6000, 6000}, Color(0, 0, 0, 0.82f));
    fullScreen_->AddComponent<Button>();
    GameObject* card = Panel(e, "Card", fullScreen_, {0.5f, 0.5f}, {0, 0}, {880, 1240}, Color(0.97f, 0.97f, 0.95f, 1));
    Panel(e, "Badge", card, {0.5f, 1.0f}, {0, -110}, {320, 110}, Badge);
    Label(e, "Title", card, {0, 510}, {320, 110}, "Test ad", 60, Ink, true);
    fullScreenKind_ = Label(e, "Kind", card, {0, 250}, {800, 120}, "", 72, Ink, true);
    Label(e, "Body", card, {0, 40}, {800, 220}, "An advertisement would show here.", 44, Ink);
    // Syncing right after the close hides the card and lifts the pause without waiting for the
    // next Update. After Detach the press does nothing to the service.
    CloseButton(e, card, {0, -480}, [this] {
        if (service_) service_->CloseFullScreenAd();
        Sync();
    });

    // The inspector takes the height the window has (up to its own): the
    // title and the close button keep to its edges, the lines fill between.
    inspector_ = Panel(e, "Inspector", root, {0.5f, 0.5f}, {0, 0}, {980, kInspectorHeight},
                       Color(0.1f, 0.12f, 0.16f, 0.96f));
    Text* title = Label(e, "Title", inspector_, {0, -90}, {900, 100}, "Ad inspector", 60, Color(1, 1, 1, 1), true);
    // Tied to the upper edge, because Fit changes the panel's height and the title has to move
    // with it.
    title->gameObject()->GetComponent<RectTransform>()->anchor = {0.5f, 1.0f};
    // The 400 units are left free for the title and the close button: 1500 gives 1100 for the
    // lines. Fit subtracts the same 400, so change both together.
    inspectorText_ = Label(e, "Lines", inspector_, {0, 40}, {900, kInspectorHeight - 400}, "", 36,
                           Color(0.9f, 0.92f, 0.95f, 1));
    inspectorText_->alignment = TextAnchor::UpperLeft;
    GameObject* close = CloseButton(e, inspector_, {0, 110}, [this] {
        if (service_) service_->CloseInspector();
        Sync();
    });
    close->GetComponent<RectTransform>()->anchor = {0.5f, 0.0f};
    // Sets the first visibility; until a Sync has run, all three parts would stay as they were
    // created.
    Sync();
}

void AdOverlay::Detach() {
    service_ = nullptr;
    Sync();
}

void AdOverlay::Update() {
    if (!service_) return;
    // Comes before the key check, so actions posted to the main thread have already run when
    // Escape is judged. One press closes one thing, the ad before the inspector.
    service_->Tick(engine().time.time);
    if (engine().input.GetKeyDown("Escape")) {
        if (service_->Showing())
            service_->CloseFullScreenAd();
        else if (service_->inspectorOpen())
            service_->CloseInspector();
    }
    Sync();
}

// Again after every update of the frame, so an ad shown by a behaviour in
// this frame pauses the game from the next one on.
void AdOverlay::OnGUI() { Sync(); }
double AdOverlay::IdleSeconds() const { return service_ ? service_->IdleSeconds() : kIdleForever; }

void AdOverlay::Fit() {
    auto* canvas = gameObject()->GetComponent<Canvas>();
    const Vec2 screen = engine().screenSize;
    // A window without area would lead to a division by zero below, so the last layout stays.
    if (!canvas || screen.x <= 0 || screen.y <= 0) return;
    // The canvas's own rule for the window, held down where the banner would
    // be wider than the window or the card taller (landscape, tall phones).
    const float bannerWidth = static_cast<float>(AdSize::AdaptiveFullWidth(ScreenOrientation::Portrait).width);
    // The smallest of the three limits wins. For a 1920 by 1080 window the width allows 1920 /
    // 1080 = 1.78 and the height 1080 / 1300 = 0.83, so the scale is at most 0.83.
    const float scale = std::min({Canvas{}.ScaleFor(screen), screen.x / std::max(bannerWidth, kCardRoomWidth),
                                  screen.y / kCardRoomHeight});
    // Dividing both sides by one scale gives the reference the window's own proportions. Width and
    // height then yield the same ratio, and the even match below cannot distort it.
    canvas->referenceResolution = screen / scale;
    canvas->matchWidthOrHeight = 0.5f;
    const float height = std::min(kInspectorHeight, screen.y / scale - kInspectorMargin);
    inspector_->GetComponent<RectTransform>()->size.y = height;
    inspectorText_->gameObject()->GetComponent<RectTransform>()->size.y = height - 400;
}

void AdOverlay::Sync() {
    Engine& e = engine();
    Fit();
    bool bannerShown = false;
    std::shared_ptr<Ad> showing;
    bool inspectorOpen = false;
    // Without a service the values above stand: nothing is shown and nothing is paused.
    if (service_) {
        for (const auto& ad : service_->LiveAds())
            if (ad->format() == AdFormat::Banner && ad->IsLoaded()) bannerShown = true;
        showing = service_->Showing();
        inspectorOpen = service_->inspectorOpen();
    }
    // A full-screen ad hides the banner and the inspector without closing either; they return with
    // the first Sync after it is gone.
    banner_->SetActive(bannerShown && !showing);
    fullScreen_->SetActive(showing != nullptr);
    if (showing) fullScreenKind_->text = AdFormatName(showing->format());
    inspector_->SetActive(inspectorOpen && !showing);
    // Filled anew on each Sync, so the listed states follow the ads while the inspector is open.
    if (inspectorOpen) {
        std::string text;
        for (const auto& line : service_->InspectorLines()) text += line + "\n";
        inspectorText_->text = text;
    }
    e.SetPaused(PauseFullScreen, showing != nullptr);
    // Each pause has its own key, so closing the ad does not resume a game that the inspector
    // still holds.
    e.SetPaused(PauseInspector, inspectorOpen);
}

}  // namespace twinpath::ads
