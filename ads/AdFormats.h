/*
 * Gives each ad format its own type over Ad, which holds the whole life cycle. Banner,
 * interstitial and rewarded ads start their own loads and report through events. The other two are
 * loaded by AdService, which passes a completion callback instead.
 */
#pragma once

// The five ad formats: thin faces of Ad with the calls each format offers.
// They are made by the AdService.

#include "ads/Ad.h"

namespace twinpath::ads {

class BannerView : public Ad {
public:
    BannerView(std::shared_ptr<AdServiceCore> core, std::string unitId, AdSize size, AdPosition position)
        : Ad(std::move(core), AdFormat::Banner, std::move(unitId)), size(size), position(position) {}
    // The request is not read; with no completion callback, the outcome arrives as OnAdLoaded or
    // OnAdFailedToLoad.
    void LoadAd(const AdRequest&) { BeginLoad(); }
    const AdSize size;
    const AdPosition position;
};

class InterstitialAd : public Ad {
public:
    InterstitialAd(std::shared_ptr<AdServiceCore> core, std::string unitId)
        : Ad(std::move(core), AdFormat::Interstitial, std::move(unitId)) {}
    void LoadAd(const AdRequest&) { BeginLoad(); }
    void Show() { ShowFullScreen(); }
};

class RewardedAd : public Ad {
public:
    RewardedAd(std::shared_ptr<AdServiceCore> core, std::string unitId)
        : Ad(std::move(core), AdFormat::Rewarded, std::move(unitId)) {}
    void LoadAd(const AdRequest&) { BeginLoad(); }
    // Passes no reward callback, so the reward arrives only through OnUserEarnedReward.
    void Show() { ShowFullScreen(); }
};

// Loaded through AdService::LoadRewardedInterstitialAd.
class RewardedInterstitialAd : public Ad {
public:
    RewardedInterstitialAd(std::shared_ptr<AdServiceCore> core, std::string unitId)
        : Ad(std::move(core), AdFormat::RewardedInterstitial, std::move(unitId)) {}
    // On closing, the callback gets the reward first, then OnUserEarnedReward is raised if set.
    void Show(std::function<void(const Reward&)> rewardCallback) { ShowFullScreen(std::move(rewardCallback)); }

private:
    // BeginLoad is made private here, so code holding this type cannot start a load past AdService
    // and its completion callback.
    friend class AdService;
    using Ad::BeginLoad;
};

// Loaded through AdService::LoadAppOpenAd.
class AppOpenAd : public Ad {
public:
    AppOpenAd(std::shared_ptr<AdServiceCore> core, std::string unitId)
        : Ad(std::move(core), AdFormat::AppOpen, std::move(unitId)) {}
    void Show() { ShowFullScreen(); }

private:
    friend class AdService;
    using Ad::BeginLoad;
};

}  // namespace twinpath::ads
