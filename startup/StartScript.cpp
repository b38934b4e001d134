/*
 * Runs the ads and the timed move to the menu from one object that outlives scene loads. Update
 * ticks two countdowns and then StepAds, which turns flags raised in AdStatus into one ad action
 * at a time. Service callbacks that touch the controller go through a poster from MakePoster,
 * which moves them to the main thread and drops them once the controller is gone. Events of a
 * single ad also pass through ForAd, which drops them once that ad is destroyed. Start copies the
 * ad identifiers into AdStatus, where the later requests read them.
 */
#include "startup/StartScript.h"

#include <algorithm>
#include <cctype>
#include <sstream>
#include <vector>

#include "engine/Engine.h"
#include "state/CrossSceneState.h"
#include "state/GameNames.h"

namespace twinpath {

using ads::AdError;
using ads::AdEvents;
using ads::AdValue;

namespace {

std::string PaidText(const char* sentence, const AdValue& value) {
    // The text as the payment format gives it (its bracket stays open).
    return std::string(sentence) + " (currency: " + value.currencyCode + ", value: " + std::to_string(value.value);
}

// An amount as people write it: "10", "2.5".
std::string AmountText(double amount) {
    // The classic locale keeps the decimal point a dot and adds no digit grouping, whatever the
    // global locale is. The stream's default six significant digits apply, so 2.5 gives "2.5" but
    // 1234567 gives "1.23457e+06".
    std::ostringstream out;
    out.imbue(std::locale::classic());
    out << amount;
    return out.str();
}

}  // namespace

// Looks at root objects only, so the controller must stay a root to be found. A root with the
// right name but no StartScript is passed over and the search goes on.
StartScript* StartScript::Find(Engine& engine) {
    for (GameObject* root : engine.scene().roots())
        if (root->name() == ObjectName && !root->destroyed())
            if (auto* s = root->GetComponent<StartScript>()) return s;
    return nullptr;
}

// When a controller already exists, loadsMenu is ignored and that controller keeps the setting it
// was made with.
StartScript* StartScript::EnsureController(Engine& engine, bool loadsMenu) {
    if (StartScript* existing = Find(engine)) return existing;
    GameObject* obj = engine.CreateObject(ObjectName);
    return obj->AddComponent<StartScript>(loadsMenu);
}

// Accepts both locale codes and spelled-out names. "zh_CN.UTF-8" is cut at the dot and becomes
// "zh-cn", whose part before the dash is "zh", so the result is true. "ChineseSimplified" matches
// by its full lower-case name, while "zho" and an empty name give false.
bool StartScript::IsChineseLanguage(std::string_view name) {
    std::string s;
    for (char c : name) {
        if (c == '.' || c == '@') break;  // "zh_CN.UTF-8", "zh_TW@euro"
        // The cast to unsigned char is needed because std::tolower is undefined for negative
        // values, which a plain char can hold for non-ASCII bytes.
        s += c == '_' ? '-' : static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    }
    if (s == "chinesesimplified" || s == "chinesetraditional") return true;
    // The language subtag decides; a script or region after it only says which Chinese.
    return s.substr(0, s.find('-')) == "zh";
}

StartScript::StartScript(bool loadsMenu) : loadsMenu_(loadsMenu) {
    runsWhilePaused = true;
    if (!loadsMenu_) StartTime = -1.0f;
}

StartScript::~StartScript() {
    // Ads this controller holds go with it; queued work for it is dropped
    // because the token dies here.
    for (const std::shared_ptr<ads::Ad>& ad : std::initializer_list<std::shared_ptr<ads::Ad>>{
             bannerView, interstitialAd, rewardedAd, rewardedInterstitialAd, appOpenAd, nextAppOpenAd_})
        if (ad) ad->Destroy();
}

// The object is kept across scene loads, so the ads it holds and its timers survive the move to
// the menu. The language flag is shared state, so it is cleared first and cannot keep an older
// value.
void StartScript::Awake() {
    engine().DontDestroyOnLoad(gameObject());
    AdStatus::LangZhFlag = false;
    if (IsChineseLanguage(engine().systemLanguage)) AdStatus::LangZhFlag = true;
}

// Looked up anew on each call and may be null, in which case the callers here skip their ad work.
ads::AdService* StartScript::service() { return ads::AdService::Find(engine()); }

void StartScript::PrintStatus(const std::string& message) { engine().log.Write(message); }

// Returns a function that queues an action for the main thread. The action runs only if the alive_
// token still exists at that moment, and this check is what lets callbacks capture a raw this. The
// poster holds the token weakly, so a waiting callback does not prolong its life. Without a
// service the returned function discards what it is given.
StartScript::Poster StartScript::MakePoster() {
    ads::AdService* ads = service();
    if (!ads) return [](std::function<void()>) {};
    return [dispatcher = ads->dispatcher(), alive = std::weak_ptr<char>(alive_)](std::function<void()> action) {
        dispatcher.RunOnMainThread([alive, action = std::move(action)] {
            if (alive.lock()) action();
        });
    };
}

// Wraps an action on one ad so that it can be queued. The ad is held weakly and checked when the
// action runs, not when it is queued, so an event of an ad that was replaced in the meantime does
// nothing. The weak hold also avoids a cycle, since these wrappers are made by handlers that the
// ad itself stores.
template <typename AdT>
std::function<void()> StartScript::ForAd(std::weak_ptr<AdT> ad, std::function<void(const std::shared_ptr<AdT>&)> act) {
    return [weak = std::move(ad), act = std::move(act)] {
        if (auto mine = weak.lock(); mine && !mine->destroyed()) act(mine);
    };
}

// Without a service only the ad set-up is skipped; the reward status and the app open countdown at
// the end are set either way.
void StartScript::Start() {
    ads::AdService* ads = service();
    if (!ads) {
        PrintStatus("No ad service: ads are off");
        reportedNoService_ = true;
    } else {
        ads->SetiOSAppPauseOnBackground(true);
        ads::RequestConfiguration configuration;
        configuration.tagForChildDirectedTreatment = -1;
        configuration.testDeviceIds = {"SIMULATOR", ads->config().TEST_ID};
        ads->SetRequestConfiguration(configuration);
        // The configuration file's identifiers become the game's.
        const ads::AdConfig& c = ads->config();
        AdStatus::AD_BANNER_ID = c.AD_BANNER_ID;
        AdStatus::AD_INTER_ID = c.AD_INTER_ID;
        AdStatus::AD_OPEN_ID = c.AD_OPEN_ID;
        AdStatus::AD_REWARD_ID = c.AD_REWARD_ID;
        AdStatus::APPID = c.APPID;
        AdStatus::TEST_ID = c.TEST_ID;
        // One poster serves both callbacks. They capture the status or state by value, because the
        // posted action may run after the callback has returned.
        const Poster post = MakePoster();
        ads->Initialize([this, post](const ads::InitializationStatus& status) {
            post([this, status] { HandleInitCompleteAction(status); });
        });
        ads->SubscribeAppStateChanged([this, post](ads::AppState state) {
            post([this, state] { OnAppStateChanged(state); });
        });
    }
    AdStatus::RewardStatus = ST_NONE;
    // Update makes the first app open request when this countdown of 2.1 seconds ends.
    ReqOpenAdTime = 2.1f;
}

void StartScript::HandleInitCompleteAction(const ads::InitializationStatus&) {
    // Nothing waits for the initialisation.
}

// Coming to the foreground shows the held ad if it is still usable, then plans a new request one
// second later. If that request completes while the ad is on screen, OnAppOpenAdLoad sets the new
// ad aside until the first one is dismissed.
void StartScript::OnAppStateChanged(ads::AppState state) {
    PrintStatus(std::string("App State is ") + ads::AppStateName(state));
    if (state == ads::AppState::Foreground) {
        ShowAppOpenAd();
        ReqOpenAdTime = 1.0f;
    }
}

void StartScript::Start1() { engine().LoadScene(SceneName::Menu); }

// Tells how long Update has nothing to do. A step in progress or a raised flag gives 0; otherwise
// the nearer countdown decides, so 0.5 and 2.1 give 0.5. The flags here are the same eight that
// StepAds serves, and a flag added there must be added here too, or its request could wait out the
// idle time.
double StartScript::IdleSeconds() const {
    if (StepCount != StepIdle) return 0.0;
    for (const bool raised : {AdStatus::InterstitialShowFlag, AdStatus::InterstitialReloadFlag,
                              AdStatus::InterstitialCloseFlag, AdStatus::BannerViewReloadFlag,
                              AdStatus::BannerViewCloseFlag, AdStatus::RewarShowFlag, AdStatus::RewarReloadFlag,
                              AdStatus::RewarCloseFlag})
        if (raised) return 0.0;
    return std::min(StartTime.Until(), ReqOpenAdTime.Until());
}

void StartScript::Update() {
    const float elapsed = engine().time.deltaTime;
    // Tick reports when the countdown ends, and that triggers the one-off action tied to it.
    if (StartTime.Tick(elapsed)) Start1();
    if (ReqOpenAdTime.Tick(elapsed)) RequestAndLoadAppOpenAd();
    StepAds(elapsed);
}

// A small state machine that is called once per update. When idle it takes one raised flag and
// runs its step in the same call, leaving the other flags raised for later calls. With the
// interstitial and rewarded show flags both up, the first call shows the interstitial and returns
// to idle, and the next call takes the rewarded ad.
void StartScript::StepAds(float elapsed) {
    if (StepCount == StepIdle) {
        struct Request {
            bool* flag;
            int step;
        };
        // The order of this table is the priority: the first raised flag wins, so interstitial
        // requests go before banner and rewarded ones.
        const Request order[] = {{&AdStatus::InterstitialShowFlag, StepShowInterstitial},
                                 {&AdStatus::InterstitialReloadFlag, StepReloadInterstitial},
                                 {&AdStatus::InterstitialCloseFlag, StepCloseInterstitial},
                                 {&AdStatus::BannerViewReloadFlag, StepReloadBanner},
                                 {&AdStatus::BannerViewCloseFlag, StepCloseBanner},
                                 {&AdStatus::RewarShowFlag, StepShowRewarded},
                                 {&AdStatus::RewarReloadFlag, StepReloadRewarded},
                                 {&AdStatus::RewarCloseFlag, StepCloseRewarded}};
        for (const Request& r : order)
            if (*r.flag) {
                *r.flag = false;
                StepCount = r.step;
                break;
            }
    }
    // The clock moves before the switch, so the 0.1 seconds set by a reload step start to run down
    // on the next call. With updates of 0.04 seconds the load step waits through 0.06 and 0.02 and
    // loads on the third.
    StepTime.TickFromZero(elapsed);
    // Puts the shared reward fields back to their empty state, so that values left from an earlier
    // reward are not taken for those of the next ad.
    auto resetReward = [] {
        AdStatus::RewardType.clear();
        AdStatus::GetRewardAmountFlag = false;
        AdStatus::RewardStatus = ST_NONE;
        AdStatus::RewardAmount = 0;
    };
    switch (StepCount) {
        case StepShowInterstitial:
            ShowInterstitialAd();
            StepCount = StepIdle;
            break;
        // The old ad is destroyed at once, and the load follows in a separate step after the short
        // wait. The machine is not idle in between, so no other request can slip in.
        case StepReloadInterstitial:
            StepTime = 0.1f;
            DestroyInterstitialAd();
            PrintStatus("Reload  Interstitial ");
            StepCount = StepLoadInterstitial;
            break;
        case StepLoadInterstitial:
            if (StepTime <= 0) {
                RequestAndLoadInterstitialAd();
                StepCount = StepIdle;
            }
            break;
        case StepCloseInterstitial:
            DestroyInterstitialAd();
            PrintStatus("Reload  Interstitial ");
            StepCount = StepIdle;
            break;
        // The old banner stays up during the wait, because RequestBannerAd destroys it itself just
        // before making the new one.
        case StepReloadBanner:
            StepTime = 0.1f;
            StepCount = StepLoadBanner;
            break;
        case StepLoadBanner:
            if (StepTime <= 0) {
                RequestBannerAd();
                StepCount = StepIdle;
            }
            break;
        case StepCloseBanner:
            DestroyBannerAd();
            StepCount = StepIdle;
            break;
        case StepShowRewarded:
            ShowRewardedAd();
            StepCount = StepIdle;
            break;
        // Rewarded ads reload without a wait: fields are cleared and the request is made in the
        // same call.
        case StepReloadRewarded:
            resetReward();
            RequestAndLoadRewardedAd();
            StepCount = StepIdle;
            break;
        case StepCloseRewarded:
            resetReward();
            StepCount = StepIdle;
            break;
        default: break;
    }
}

// ---- banner ----

void StartScript::RequestBannerAd() {
    // Removing the old banner first keeps at most one held. It happens even when there is no
    // service to make a new one.
    DestroyBannerAd();
    ads::AdService* ads = service();
    if (!ads) return;
    const ads::AdSize size = ads::AdSize::AdaptiveFullWidth(ads::ScreenOrientation::Portrait);
    bannerView = ads->CreateBannerView(AdStatus::AD_BANNER_ID, size, ads::AdPosition::Bottom);
    const Poster post = MakePoster();
    using Banner = std::shared_ptr<ads::BannerView>;
    // Shared by the banner handlers: writes the line and then invokes the chosen hook, both on the
    // main thread and only while this banner is still in use. The hook is called without a null
    // check, so a handler added here must pass a real one.
    auto log = [this, post, weak = std::weak_ptr<ads::BannerView>(bannerView)](std::string line,
                                                                              AdEventHook StartScript::*hook) {
        post(ForAd<ads::BannerView>(weak, [this, line, hook](const Banner&) {
            PrintStatus(line);
            (this->*hook).Invoke();
        }));
    };
    AdEvents events;
    events.OnAdLoaded = [log] { log("Banner ad loaded.", &StartScript::OnAdLoadedEvent); };
    events.OnAdFailedToLoad = [log](const AdError& e) {
        log("Banner ad failed to load with error: " + e.message, &StartScript::OnAdFailedToLoadEvent);
    };
    events.OnAdOpening = [log] { log("Banner ad opening.", &StartScript::OnAdOpeningEvent); };
    events.OnAdClosed = [log] { log("Banner ad closed.", &StartScript::OnAdClosedEvent); };
    // The banner's payment text is built and, as before, written nowhere.
    events.OnAdPaid = [](const AdValue& value) { (void)PaidText("Banner ad received a paid event.", value); };
    // The handlers are attached before the load starts, so that even a very quick result reaches
    // them.
    bannerView->SetEvents(std::move(events));
    bannerView->LoadAd(CreateAdRequest());
}

// Clearing the pointer makes a second call harmless, and events of the old banner that are still
// queued are dropped by ForAd.
void StartScript::DestroyBannerAd() {
    if (bannerView) {
        bannerView->Destroy();
        bannerView.reset();
    }
}

// ---- interstitial ----

void StartScript::RequestAndLoadInterstitialAd() {
    DestroyInterstitialAd();
    ads::AdService* ads = service();
    if (!ads) return;
    interstitialAd = ads->CreateInterstitialAd(AdStatus::AD_INTER_ID);
    const Poster post = MakePoster();
    using Inter = std::shared_ptr<ads::InterstitialAd>;
    // Unlike the banner's version this accepts a null hook, which the impression, failed-to-show
    // and payment events use to write a line and do nothing more.
    auto log = [this, post, ad = std::weak_ptr<ads::InterstitialAd>(interstitialAd)](std::string line, AdEventHook StartScript::*hook) {
        post(ForAd<ads::InterstitialAd>(ad, [this, line, hook](const Inter&) {
            PrintStatus(line);
            if (hook) (this->*hook).Invoke();
        }));
    };
    AdEvents events;
    events.OnAdLoaded = [log] { log("Interstitial ad loaded.", &StartScript::OnAdLoadedEvent); };
    events.OnAdFailedToLoad = [log](const AdError& e) {
        log("Interstitial ad failed to load with error: " + e.message, &StartScript::OnAdFailedToLoadEvent);
    };
    events.OnAdOpening = [log] { log("Interstitial ad opening.", &StartScript::OnAdOpeningEvent); };
    events.OnAdClosed = [log] { log("Interstitial ad closed.", &StartScript::OnAdClosedEvent); };
    events.OnAdImpression = [log] { log("Interstitial ad recorded an impression.", nullptr); };
    events.OnAdFailedToShow = [log](const AdError&) { log("Interstitial ad failed to show.", nullptr); };
    events.OnAdPaid = [log](const AdValue& v) { log(PaidText("Interstitial ad received a paid event.", v), nullptr); };
    interstitialAd->SetEvents(std::move(events));
    interstitialAd->LoadAd(CreateAdRequest());
}

// An ad that is not loaded yet is skipped without a message. StepAds has already lowered the flag
// by then, so the show is not retried unless the flag is raised again.
void StartScript::ShowInterstitialAd() {
    if (interstitialAd && interstitialAd->IsLoaded()) interstitialAd->Show();
}

void StartScript::DestroyInterstitialAd() {
    if (interstitialAd) {
        interstitialAd->Destroy();
        interstitialAd.reset();
    }
}

// ---- rewarded ----

void StartScript::RequestAndLoadRewardedAd() {
    PrintStatus("Requesting Rewarded ad.");
    ads::AdService* ads = service();
    if (!ads) return;
    // The replaced ad is released, not left behind.
    if (rewardedAd) rewardedAd->Destroy();
    rewardedAd = ads->CreateRewardedAd(AdStatus::AD_REWARD_ID);
    const Poster post = MakePoster();
    using Rewarded = std::shared_ptr<ads::RewardedAd>;
    // The line is built in the handler and copied into the queued action, so it does not depend on
    // the event's arguments still existing when it is written.
    auto log = [this, post, ad = std::weak_ptr<ads::RewardedAd>(rewardedAd)](std::string line, AdEventHook StartScript::*hook) {
        post(ForAd<ads::RewardedAd>(ad, [this, line, hook](const Rewarded&) {
            if (!line.empty()) PrintStatus(line);
            if (hook) (this->*hook).Invoke();
        }));
    };
    AdEvents events;
    events.OnAdLoaded = [log] { log("", &StartScript::OnAdLoadedEvent); };
    events.OnAdFailedToLoad = [log](const AdError&) { log("Reward ad failed to load.", &StartScript::OnAdFailedToLoadEvent); };
    events.OnAdOpening = [log] { log("Reward ad opening.", &StartScript::OnAdOpeningEvent); };
    events.OnAdFailedToShow = [log](const AdError& e) {
        log("Reward ad failed to show with error: " + e.message, &StartScript::OnAdFailedToShowEvent);
    };
    events.OnAdClosed = [log] { log("Reward ad closed.", &StartScript::OnAdClosedEvent); };
    // The amount goes only into the status line; listeners of the hook are called without it.
    events.OnUserEarnedReward = [log](const ads::Reward& r) {
        log("User earned Reward ad reward: " + AmountText(r.amount), &StartScript::OnUserEarnedRewardEvent);
    };
    events.OnAdImpression = [log] { log("Reward ad recorded an impression.", nullptr); };
    events.OnAdPaid = [log](const AdValue& v) { log(PaidText("Rewarded ad received a paid event.", v), nullptr); };
    rewardedAd->SetEvents(std::move(events));
    rewardedAd->LoadAd(CreateAdRequest());
}

void StartScript::ShowRewardedAd() {
    if (rewardedAd)
        rewardedAd->Show();
    else
        PrintStatus("Rewarded ad is not ready yet.");
}

// ---- rewarded interstitial ----

namespace {
// The service's test unit for this format; the configuration has none.
constexpr char RewardedInterstitialTestUnit[] = "test-rewarded-interstitial";
}  // namespace

// Here the service hands over a finished ad in the load callback, unlike the banner, interstitial
// and rewarded formats, where the ad is created first and then loaded. The member is therefore
// filled only on success, and a failed load leaves an ad already held in place.
void StartScript::RequestAndLoadRewardedInterstitialAd() {
    PrintStatus("Requesting Rewarded Interstitial ad.");
    ads::AdService* ads = service();
    if (!ads) return;
    const Poster post = MakePoster();
    ads->LoadRewardedInterstitialAd(
        RewardedInterstitialTestUnit, CreateAdRequest(),
        [this, post](std::shared_ptr<ads::RewardedInterstitialAd> ad, const std::optional<AdError>& error) {
            post([this, post, ad, error] {
                if (error || !ad) {
                    PrintStatus("Rewarded Interstitial ad load failed with error: " +
                                (error ? error->message : std::string()));
                    return;
                }
                // The comparison keeps the new ad from being destroyed should it be the one
                // already held.
                if (rewardedInterstitialAd && rewardedInterstitialAd != ad) rewardedInterstitialAd->Destroy();
                rewardedInterstitialAd = ad;
                PrintStatus("Rewarded Interstitial ad loaded.");
                using RI = std::shared_ptr<ads::RewardedInterstitialAd>;
                // Inside this capture the name ad becomes a weak pointer. Capturing the shared one
                // would make the ad own handlers that own the ad, and it would never be freed.
                auto log = [this, post, ad = std::weak_ptr<ads::RewardedInterstitialAd>(ad)](std::string line,
                                                                                             bool forget) {
                    post(ForAd<ads::RewardedInterstitialAd>(ad, [this, line, forget](const RI& mine) {
                        PrintStatus(line);
                        if (!forget) return;
                        // The member is cleared only if it still holds this ad. The reference mine
                        // keeps the ad alive after the reset, so Destroy can still be called on
                        // it.
                        if (rewardedInterstitialAd == mine) rewardedInterstitialAd.reset();
                        mine->Destroy();
                    }));
                };
                AdEvents events;
                events.OnAdOpening = [log] { log("Rewarded Interstitial ad presented.", false); };
                // Dismissal and a failed show both pass true, as the ad is used up then; the other
                // events leave it held.
                events.OnAdClosed = [log] { log("Rewarded Interstitial ad dismissed.", true); };
                events.OnAdFailedToShow = [log](const AdError& e) {
                    log("Rewarded Interstitial ad failed to present with error: " + e.message, true);
                };
                events.OnAdPaid = [log](const AdValue& v) {
                    log(PaidText("Rewarded Interstitial ad received a paid event.", v), false);
                };
                events.OnAdImpression = [log] { log("Rewarded Interstitial ad recorded an impression.", false); };
                ad->SetEvents(std::move(events));
            });
        });
}

void StartScript::ShowRewardedInterstitialAd() {
    if (!rewardedInterstitialAd) {
        PrintStatus("Rewarded Interstitial ad is not ready yet.");
        return;
    }
    const Poster post = MakePoster();
    // The reward is posted without ForAd, so it is still reported if the ad has been dismissed and
    // destroyed before the action runs.
    rewardedInterstitialAd->Show([this, post](const ads::Reward& reward) {
        post([this, reward] { PrintStatus("Rewarded Interstitial ad Rewarded : " + AmountText(reward.amount)); });
    });
}

// ---- app open ----

void StartScript::RequestAndLoadAppOpenAd() {
    // Reached from the countdown in Update and from the dismissal of an app open ad. The result
    // arrives later in OnAppOpenAdLoad on the main thread.
    PrintStatus("Requesting App Open ad.");
    ads::AdService* ads = service();
    if (!ads) return;
    const Poster post = MakePoster();
    ads->LoadAppOpenAd(AdStatus::AD_OPEN_ID, ads::ScreenOrientation::Portrait, CreateAdRequest(),
                       [this, post](std::shared_ptr<ads::AppOpenAd> ad, const std::optional<AdError>& error) {
                           post([this, ad, error] { OnAppOpenAdLoad(ad, error); });
                       });
}

// An error, or a result without an ad, changes nothing but the log, so an ad already held stays
// usable until it expires.
void StartScript::OnAppOpenAdLoad(std::shared_ptr<ads::AppOpenAd> ad, const std::optional<AdError>& error) {
    if (error || !ad) {
        PrintStatus("App Open ad failed to load with error: " + (error ? error->message : std::string()));
        return;
    }
    PrintStatus("App Open ad loaded. Please background the app and return.");
    if (isShowingAppOpenAd) {
        // The ad on screen stays held until it is dismissed; this one waits.
        if (nextAppOpenAd_ && nextAppOpenAd_ != ad) nextAppOpenAd_->Destroy();
        nextAppOpenAd_ = std::move(ad);
        return;
    }
    if (appOpenAd && appOpenAd != ad) appOpenAd->Destroy();  // a replaced ad is released
    appOpenAd = std::move(ad);
    // The lifetime is counted from the moment the load is handled here, and IsAppOpenAdAvailable
    // compares against it.
    appOpenExpireTime = LocalNow() + APPOPEN_TIMEOUT;
}

// The end time itself is already too late, since the comparison is strict. An expired ad stays
// held but is not shown, until a new load replaces it.
bool StartScript::IsAppOpenAdAvailable() const {
    return !isShowingAppOpenAd && appOpenAd && LocalNow() < appOpenExpireTime;
}

// Ends the showing state and releases the given ad, then moves a waiting ad into its place. The
// flag has to drop here, because while it is up no app open ad can be shown and new loads are only
// set aside.
void StartScript::ForgetAppOpenAd(const std::shared_ptr<ads::AppOpenAd>& ad) {
    isShowingAppOpenAd = false;
    ad->Destroy();
    if (appOpenAd == ad) appOpenAd.reset();
    if (nextAppOpenAd_) {
        // After the reset above, an ad is left here only if it was not the one being forgotten; it
        // is released before the waiting one replaces it.
        if (appOpenAd) appOpenAd->Destroy();
        appOpenAd = std::move(nextAppOpenAd_);
        // A waiting ad has no end time of its own, so one is set when it becomes the current ad.
        appOpenExpireTime = LocalNow() + APPOPEN_TIMEOUT;
    }
}

// Does nothing when no ad is ready, so it can be called on each return to the foreground. The
// handlers are attached here rather than at load time, just before the ad is shown.
void StartScript::ShowAppOpenAd() {
    if (!IsAppOpenAdAvailable()) return;
    const Poster post = MakePoster();
    using AppOpen = std::shared_ptr<ads::AppOpenAd>;
    const AppOpen ad = appOpenAd;
    // Queues a function for this ad with the poster and ForAd checks combined; the handlers below
    // differ only in what they pass.
    auto act = [post, weak = std::weak_ptr<ads::AppOpenAd>(ad)](std::function<void(const AppOpen&)> fn) {
        post(ForAd<ads::AppOpenAd>(weak, std::move(fn)));
    };
    AdEvents events;
    // Forgetting comes before the new request, so the dismissed ad is released and the showing
    // flag is down by the time the next load completes.
    events.OnAdClosed = [this, act] {
        act([this](const AppOpen& mine) {
            PrintStatus("App Open ad dismissed.");
            ForgetAppOpenAd(mine);
            RequestAndLoadAppOpenAd();
        });
    };
    // A failed show releases the ad but requests no other at this point; the next request comes
    // from the countdown set in OnAppStateChanged.
    events.OnAdFailedToShow = [this, act](const AdError& e) {
        act([this, e](const AppOpen& mine) {
            PrintStatus("App Open ad failed to present with error: " + e.message);
            ForgetAppOpenAd(mine);
        });
    };
    events.OnAdOpening = [this, act] { act([this](const AppOpen&) { PrintStatus("App Open ad opened."); }); };
    events.OnAdImpression = [this, act] {
        act([this](const AppOpen&) { PrintStatus("App Open ad recorded an impression."); });
    };
    events.OnAdPaid = [this, act](const AdValue& v) {
        act([this, v](const AppOpen&) { PrintStatus(PaidText("App Open ad received a paid event.", v)); });
    };
    ad->SetEvents(std::move(events));
    // Raised before Show, so that the handlers which lower it cannot run first and leave it stuck
    // on.
    isShowingAppOpenAd = true;
    ad->Show();
}

// ---- inspector ----

void StartScript::OpenAdInspector() {
    PrintStatus("Open ad Inspector.");
    ads::AdService* ads = service();
    if (!ads) return;
    const Poster post = MakePoster();
    // An empty error means success. It is captured by value, because the message is written later
    // on the main thread.
    ads->OpenAdInspector([this, post](const std::optional<AdError>& error) {
        post([this, error] {
            if (error)
                PrintStatus("ad Inspector failed to open with error: " + error->message);
            else
                PrintStatus("Ad Inspector opened successfully.");
        });
    });
}

}  // namespace twinpath
