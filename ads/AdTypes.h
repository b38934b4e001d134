#pragma once

// Plain values the ad service and the game pass to each other.

#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace twinpath::ads {

enum class AdFormat { Banner, Interstitial, Rewarded, RewardedInterstitial, AppOpen };
const char* AdFormatName(AdFormat format);

enum class AppState { Background = 0, Foreground = 1 };
const char* AppStateName(AppState state);

enum class ScreenOrientation { Portrait, Landscape };
enum class AdPosition { Bottom, Top };

// Every load takes one; the service ignores its content, as the game asks
// for no keywords and no extras.
struct AdRequest {
    std::vector<std::string> keywords;
};

// Child-directed treatment: -1 unspecified, 0 no, 1 yes.
struct RequestConfiguration {
    int tagForChildDirectedTreatment = -1;
    std::vector<std::string> testDeviceIds;
};

// Banner size in reference pixels of the overlay canvas.
struct AdSize {
    int width = 0, height = 0;
    // A banner as wide as the screen, with the height phones use for that width.
    static AdSize AdaptiveFullWidth(ScreenOrientation orientation);
};

struct AdError {
    std::string message;
};

// One payment for an impression.
struct AdValue {
    std::string currencyCode = "USD";
    long long value = 0;  // micros
};

struct Reward {
    std::string type = "coins";
    double amount = 10;
};

struct InitializationStatus {
    bool ready = true;
};

// The events an ad raises, all on the service's worker thread. A format
// raises those that make sense for it; unset ones are skipped. Handlers must
// not block: they should hand their work to the main-thread dispatcher.
struct AdEvents {
    std::function<void()> OnAdLoaded;
    std::function<void(const AdError&)> OnAdFailedToLoad;
    std::function<void()> OnAdOpening;
    std::function<void()> OnAdClosed;
    std::function<void()> OnAdImpression;
    std::function<void(const AdError&)> OnAdFailedToShow;
    std::function<void(const AdValue&)> OnAdPaid;
    std::function<void(const Reward&)> OnUserEarnedReward;
};

}  // namespace twinpath::ads
