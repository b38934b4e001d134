#pragma once

#include <chrono>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "ads/AdService.h"
#include "engine/Component.h"
#include "engine/Countdown.h"
#include "startup/AdEventHook.h"

namespace twinpath {

// The start-up controller: lives on a persistent object through every scene.
// It sets the Chinese-language flag, sets up the ad service, loads "Menu"
// 1.5 s after it was made, follows the app's background and foreground and
// carries out the ad requests the scenes raise in AdStatus, one per idle
// frame. Its timers run on real frame time, also while the game is paused.
//
// Ad events arrive on the service's thread; every handler only posts its
// work to the main-thread dispatcher, and that work acts on the ad that
// raised the event, and only while this controller lives.
class StartScript : public Behaviour {
public:
    static constexpr char ObjectName[] = "StartScript";

    static constexpr int ST_NONE = 0;
    static constexpr int ST_LOADED = 1;
    static constexpr int ST_OPENED = 2;
    static constexpr int ST_CLOSED = 3;
    static constexpr int ST_FAIL = 4;

    using Clock = std::chrono::system_clock;

    // The run's one controller: made (persistent) when there is none yet.
    // `loadsMenu` false for runs that start in another scene than "Start".
    static StartScript* EnsureController(Engine& engine, bool loadsMenu);
    static StartScript* Find(Engine& engine);
    // "ChineseSimplified", "ChineseTraditional", or an ISO code of Chinese,
    // bare or with a script or region ("zh", "zh-CN", "zh_TW", "zh-Hans",
    // "zh-Hant-HK"): the help picture is the same for both scripts. The
    // platform's old name "Chinese" gives false, as it does on phones.
    static bool IsChineseLanguage(std::string_view name);

    explicit StartScript(bool loadsMenu = true);
    ~StartScript() override;

    void Awake() override;
    void Start() override;
    void Update() override;
    double IdleSeconds() const override;

    // ---- start-up ----
    Countdown StartTime = 1.5f;
    Countdown ReqOpenAdTime = -1.0f;
    void Start1();
    void HandleInitCompleteAction(const ads::InitializationStatus& status);
    // Main thread; the service's notification is forwarded here.
    void OnAppStateChanged(ads::AppState state);

    // ---- ads ----
    // Steps of StepCount: the ad work each request flag starts.
    enum AdStep : int {
        StepIdle = 0,
        StepShowInterstitial = 2000,
        StepReloadInterstitial = 2100,
        StepLoadInterstitial = 2101,
        StepCloseInterstitial = 2200,
        StepReloadBanner = 3100,
        StepLoadBanner = 3101,
        StepCloseBanner = 3200,
        StepShowRewarded = 5000,
        StepReloadRewarded = 5100,
        StepCloseRewarded = 5200,
    };
    int StepCount = StepIdle;
    Countdown StepTime = -1.0f;
    void StepAds(float elapsed);

    std::shared_ptr<ads::BannerView> bannerView;
    std::shared_ptr<ads::InterstitialAd> interstitialAd;
    std::shared_ptr<ads::RewardedAd> rewardedAd;
    std::shared_ptr<ads::RewardedInterstitialAd> rewardedInterstitialAd;
    std::shared_ptr<ads::AppOpenAd> appOpenAd;
    bool isShowingAppOpenAd = false;
    Clock::time_point appOpenExpireTime{};
    Clock::duration APPOPEN_TIMEOUT = std::chrono::hours(4);
    // The local time; tests move it.
    std::function<Clock::time_point()> LocalNow = [] { return Clock::now(); };

    AdEventHook OnAdLoadedEvent, OnAdFailedToLoadEvent, OnAdOpeningEvent, OnAdFailedToShowEvent,
        OnUserEarnedRewardEvent, OnAdClosedEvent, OnAdLeavingApplicationEvent;

    ads::AdRequest CreateAdRequest() const { return {}; }
    void RequestBannerAd();
    void DestroyBannerAd();
    void RequestAndLoadInterstitialAd();
    void ShowInterstitialAd();
    void DestroyInterstitialAd();
    // The rewarded, rewarded-interstitial and inspector placements: part of
    // the ad layer's API that no screen uses yet (nothing raises the
    // reward flags; the tests call them).
    void RequestAndLoadRewardedAd();
    void ShowRewardedAd();
    void RequestAndLoadRewardedInterstitialAd();
    void ShowRewardedInterstitialAd();
    void RequestAndLoadAppOpenAd();
    void OnAppOpenAdLoad(std::shared_ptr<ads::AppOpenAd> ad, const std::optional<ads::AdError>& error);
    bool IsAppOpenAdAvailable() const;
    void ShowAppOpenAd();
    void OpenAdInspector();
    void PrintStatus(const std::string& message);

private:
    ads::AdService* service();
    // A function any thread may call to run `action` on the main thread in
    // a later frame, if this controller still lives then. Made on the main
    // thread; it holds nothing of the controller but a weak token.
    using Poster = std::function<void(std::function<void()>)>;
    Poster MakePoster();
    // An action for events of `ad`: it runs only while the ad is not destroyed.
    template <typename AdT>
    static std::function<void()> ForAd(std::weak_ptr<AdT> ad, std::function<void(const std::shared_ptr<AdT>&)> act);
    void ForgetAppOpenAd(const std::shared_ptr<ads::AppOpenAd>& ad);

    const bool loadsMenu_;
    std::shared_ptr<char> alive_ = std::make_shared<char>();
    // An app-open ad that finished loading while another one was on screen.
    std::shared_ptr<ads::AppOpenAd> nextAppOpenAd_;
    bool reportedNoService_ = false;
};

}  // namespace twinpath
