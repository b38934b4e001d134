/*
 * Is the game's entry to the ads: it makes them, connects them to the shared AdServiceCore and
 * offers the overlay what it needs to draw. Calls come in on the main thread, while loads and
 * callbacks run as jobs on the core's worker. Tick links the two by giving the worker the frame
 * time and running the actions waiting for the main thread. Jobs and ads hold the core by shared
 * pointer and not the service, so they do not depend on the service's lifetime.
 */
#include "ads/AdService.h"

#include "ads/AdOverlay.h"
#include "engine/Engine.h"

namespace twinpath::ads {

const char* AdFormatName(AdFormat format) {
    switch (format) {
        case AdFormat::Banner: return "Banner";
        case AdFormat::Interstitial: return "Interstitial";
        case AdFormat::Rewarded: return "Rewarded";
        case AdFormat::RewardedInterstitial: return "Rewarded interstitial";
        case AdFormat::AppOpen: return "App open";
    }
    // Reached only by a value outside the enumeration. Callers build strings from the result, so
    // it must not be null.
    return "";
}

const char* AppStateName(AppState state) { return state == AppState::Background ? "Background" : "Foreground"; }

AdSize AdSize::AdaptiveFullWidth(ScreenOrientation orientation) {
    // The overlay's reference width; phones give a full-width banner about
    // a seventh of its width in portrait, less in landscape.
    return orientation == ScreenOrientation::Portrait ? AdSize{1080, 160} : AdSize{1080, 110};
}

AdService::AdService(Engine& engine, AdConfig config, AdServiceSettings settings)
    : engine_(engine), config_(std::move(config)), core_(std::make_shared<AdServiceCore>(settings)) {
    // Create already runs a Sync that queries this service, so core_ has to exist first; the
    // initialiser list sees to that.
    overlay_ = AdOverlay::Create(engine_, *this);
    // The platform reports the app state on the main thread; the service
    // passes it on from its own thread, as phones do.
    backgroundListener_ = engine_.AddBackgroundListener([core = core_](bool background) {
        // Captures the core rather than this, so a job still queued does not reach into the
        // service.
        core->worker.Post(0, [core, background] {
            core->RaiseAppState(background ? AppState::Background : AppState::Foreground);
        });
    });
}

AdService::~AdService() {
    // The listener goes first, so no new app state is posted to a worker that is shutting down.
    engine_.RemoveBackgroundListener(backgroundListener_);
    // Joins the worker; ads kept by the game stay safe to call and do nothing.
    core_->Shutdown();
    // The overlay belongs to the engine and can outlive the service, so its pointer back is
    // cleared before the service is gone.
    if (overlay_) overlay_->Detach();
    engine_.SetPaused(AdOverlay::PauseFullScreen, false);
    engine_.SetPaused(AdOverlay::PauseInspector, false);
}

// Takes the first live root that carries the overlay. An overlay left behind by a destroyed
// service has been detached, so the result is null then too.
AdService* AdService::Find(Engine& engine) {
    for (GameObject* root : engine.scene().roots())
        if (root->name() == AdOverlay::RootName && !root->destroyed())
            if (auto* overlay = root->GetComponent<AdOverlay>()) return overlay->service();
    return nullptr;
}

void AdService::SetRequestConfiguration(RequestConfiguration configuration) {
    core_->SetRequestConfiguration(std::move(configuration));
}

void AdService::Initialize(std::function<void(const InitializationStatus&)> done) {
    // Set at once, so initialized() can be true before `done` has run on the worker.
    initialized_ = true;
    if (done) core_->worker.Post(0, [done = std::move(done)] { done(InitializationStatus{}); });
}

void AdService::SubscribeAppStateChanged(std::function<void(AppState)> listener) {
    if (listener) core_->SubscribeAppState(std::move(listener));
}

// Serves the types built from a core and a unit alone; the banner also needs its size and position
// and is made separately.
template <typename T>
std::shared_ptr<T> AdService::Make(const std::string& unitId) {
    auto ad = std::make_shared<T>(core_, unitId);
    // Registered before any load, so the ad is listed among the live ads from the state Created
    // on.
    core_->Register(ad);
    return ad;
}

std::shared_ptr<BannerView> AdService::CreateBannerView(const std::string& unitId, AdSize size, AdPosition position) {
    auto ad = std::make_shared<BannerView>(core_, unitId, size, position);
    core_->Register(ad);
    return ad;
}

std::shared_ptr<InterstitialAd> AdService::CreateInterstitialAd(const std::string& unitId) {
    return Make<InterstitialAd>(unitId);
}

std::shared_ptr<RewardedAd> AdService::CreateRewardedAd(const std::string& unitId) { return Make<RewardedAd>(unitId); }

void AdService::LoadAppOpenAd(const std::string& unitId, ScreenOrientation, const AdRequest&, AppOpenLoaded done) {
    auto ad = std::make_shared<AppOpenAd>(core_, unitId);
    // Only a filled ad becomes the game's to keep (and to destroy).
    ad->BeginLoad([ad = std::weak_ptr<AppOpenAd>(ad), core = core_, done](bool filled, const AdError& error) {
        auto kept = ad.lock();
        if (!filled || !kept) {
            if (done) done(nullptr, error);
            return;
        }
        // Registered before `done` is called, so the game receives an ad the core already knows.
        // The callback runs under the ad's recursive raise lock and may therefore destroy the ad
        // at once.
        core->Register(kept);
        if (done) done(kept, std::nullopt);
    });
}

void AdService::LoadRewardedInterstitialAd(const std::string& unitId, const AdRequest&, RewardedInterstitialLoaded done) {
    auto ad = std::make_shared<RewardedInterstitialAd>(core_, unitId);
    // Works as in LoadAppOpenAd: the job holds the ad, and only a filled one is registered and
    // handed over.
    ad->BeginLoad([ad = std::weak_ptr<RewardedInterstitialAd>(ad), core = core_, done](bool filled,
                                                                                     const AdError& error) {
        auto kept = ad.lock();
        if (!filled || !kept) {
            if (done) done(nullptr, error);
            return;
        }
        core->Register(kept);
        if (done) done(kept, std::nullopt);
    });
}

void AdService::OpenAdInspector(std::function<void(const std::optional<AdError>&)> closed) {
    // Passed without a move, because `closed` is still needed for the error when the inspector is
    // already open.
    if (core_->OpenInspector(closed)) return;
    if (closed) core_->worker.Post(0, [closed] { closed(AdError{"The ad inspector is already open."}); });
}

void AdService::Tick(double now) {
    // The clock moves first, which may make delayed jobs due. They run on the worker's thread, so
    // an action they post may be drained in this frame or in a later one.
    core_->worker.AdvanceClock(now);
    core_->DrainMainThread();
}

double AdService::IdleSeconds() const {
    // A waiting action needs the next frame at once, so it outranks the time to the worker's next
    // job.
    return core_->MainThreadWaiting() ? 0.0 : core_->worker.SecondsToNextJob();
}

int AdService::LiveCount(AdFormat format) const {
    int n = 0;
    for (const auto& ad : core_->LiveAds())
        if (ad->format() == format) ++n;
    return n;
}

void AdService::CloseFullScreenAd() {
    // The local pointer keeps the ad alive until the close has finished; with nothing on screen
    // the call has no effect.
    if (auto ad = core_->Showing()) ad->CloseFullScreen();
}

std::vector<std::string> AdService::InspectorLines() const {
    // Indexed by the numeric value of Ad::State, so the order must match the enumeration: Showing
    // is 4 and picks "showing". A new state needs its entry at the same position.
    static const char* states[] = {"created", "loading", "loaded", "failed to load", "showing", "closed", "destroyed"};
    std::vector<std::string> lines;
    lines.push_back(std::string("Initialised: ") + (initialized_ ? "yes" : "no"));
    const RequestConfiguration rc = core_->requestConfiguration();
    std::string devices;
    // An empty identifier is still listed, as "(none)": the identifiers "" and "abc" give "(none),
    // abc".
    for (const auto& id : rc.testDeviceIds) devices += (devices.empty() ? "" : ", ") + (id.empty() ? "(none)" : id);
    // Three-valued: negative means unspecified, zero no, and a positive number yes.
    lines.push_back("Child-directed: " + std::string(rc.tagForChildDirectedTreatment < 0 ? "unspecified"
                                                     : rc.tagForChildDirectedTreatment ? "yes"
                                                                                       : "no"));
    lines.push_back("Test devices: " + (devices.empty() ? std::string("(none)") : devices));
    const auto live = core_->LiveAds();
    if (live.empty()) lines.push_back("No ads.");
    for (const auto& ad : live)
        lines.push_back(std::string(AdFormatName(ad->format())) + "  " + ad->unitId() + "  " +
                        states[static_cast<int>(ad->state())]);
    return lines;
}

}  // namespace twinpath::ads
