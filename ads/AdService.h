#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "ads/AdConfig.h"
#include "ads/AdFormats.h"
#include "ads/AdServiceCore.h"
#include "ads/AdTypes.h"

namespace twinpath {
class Engine;
}

namespace twinpath::ads {

class AdOverlay;

// Posts actions to the main thread; safe to copy into handlers and to call
// from any thread. Actions run in the next frame, in the order posted.
class MainThreadDispatcher {
public:
    explicit MainThreadDispatcher(std::shared_ptr<AdServiceCore> core) : core_(std::move(core)) {}
    void RunOnMainThread(std::function<void()> action) const { core_->RunOnMainThread(std::move(action)); }

private:
    std::shared_ptr<AdServiceCore> core_;
};

// The in-process ad service the game talks to. Made on the main thread
// once the engine exists; it puts its overlay (a persistent canvas with the
// banner, the full-screen card and the inspector) into the engine, and each
// frame the overlay advances the service's clock, drains the dispatcher and
// shows what is on screen. Destroying the service stops its worker thread.
class AdService {
public:
    AdService(Engine& engine, AdConfig config, AdServiceSettings settings = {});
    ~AdService();
    AdService(const AdService&) = delete;
    AdService& operator=(const AdService&) = delete;

    // The service whose overlay is in the engine's scene, or null.
    static AdService* Find(Engine& engine);

    const AdConfig& config() const { return config_; }
    const AdServiceSettings& settings() const { return core_->settings; }

    // ---- set-up ----
    void SetiOSAppPauseOnBackground(bool pause) { pauseOnBackground_ = pause; }
    bool iOSAppPauseOnBackground() const { return pauseOnBackground_; }
    void SetRequestConfiguration(RequestConfiguration configuration);
    RequestConfiguration requestConfiguration() const { return core_->requestConfiguration(); }
    // `done` runs once, on the worker thread.
    void Initialize(std::function<void(const InitializationStatus&)> done);
    bool initialized() const { return initialized_; }
    // Called on the worker thread with every change the engine reports.
    void SubscribeAppStateChanged(std::function<void(AppState)> listener);
    MainThreadDispatcher dispatcher() const { return MainThreadDispatcher(core_); }

    // ---- ads ----
    // The banner, the interstitial and the app-open ad are what the screens
    // show. The rewarded and rewarded-interstitial ads and the inspector are
    // the rest of the ad layer's API: no screen uses them yet (only the
    // start-up controller's own calls and the tests reach them).
    std::shared_ptr<BannerView> CreateBannerView(const std::string& unitId, AdSize size, AdPosition position);
    std::shared_ptr<InterstitialAd> CreateInterstitialAd(const std::string& unitId);
    std::shared_ptr<RewardedAd> CreateRewardedAd(const std::string& unitId);  // no screen uses it yet
    using AppOpenLoaded = std::function<void(std::shared_ptr<AppOpenAd>, const std::optional<AdError>&)>;
    using RewardedInterstitialLoaded =
        std::function<void(std::shared_ptr<RewardedInterstitialAd>, const std::optional<AdError>&)>;
    // The callback runs on the worker thread with the ad or an error.
    void LoadAppOpenAd(const std::string& unitId, ScreenOrientation orientation, const AdRequest& request,
                       AppOpenLoaded done);
    // No screen uses it yet.
    void LoadRewardedInterstitialAd(const std::string& unitId, const AdRequest& request,
                                    RewardedInterstitialLoaded done);

    // The debugging overlay (no screen opens it yet); `closed` runs on the worker thread when the
    // player closes it, or at once with an error when it is already open.
    void OpenAdInspector(std::function<void(const std::optional<AdError>&)> closed);

    // ---- what the overlay and tests use ----
    // One frame: hands the frame time to the worker and runs the posted actions.
    void Tick(double now);
    // Seconds until a Tick would do anything: a posted action or a job of
    // the worker due.
    double IdleSeconds() const;
    void WaitIdle() { core_->worker.WaitIdle(); }
    std::vector<std::shared_ptr<Ad>> LiveAds() const { return core_->LiveAds(); }
    int LiveCount(AdFormat format) const;
    std::shared_ptr<Ad> Showing() const { return core_->Showing(); }
    bool inspectorOpen() const { return core_->inspectorOpen(); }
    // What the close buttons and Escape do.
    void CloseFullScreenAd();
    void CloseInspector() { core_->CloseInspector(); }
    // Lines of the inspector overlay.
    std::vector<std::string> InspectorLines() const;

private:
    template <typename T>
    std::shared_ptr<T> Make(const std::string& unitId);

    Engine& engine_;
    const AdConfig config_;
    std::shared_ptr<AdServiceCore> core_;
    AdOverlay* overlay_ = nullptr;
    int backgroundListener_ = 0;
    bool pauseOnBackground_ = false;
    bool initialized_ = false;
};

}  // namespace twinpath::ads
