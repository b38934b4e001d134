#pragma once

#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "ads/AdTypes.h"
#include "ads/AdWorker.h"

namespace twinpath::ads {

class Ad;

// How the simulated network behaves.
struct AdServiceSettings {
    double loadDelay = 0.1;   // seconds from a load to its result
    double fillRate = 1.0;    // share of loads that fill, 0..1
    std::uint32_t seed = 1;   // the fill draws
    bool frameClock = true;   // delays in frame time (repeatable); false: real time
};

// What the service, its ads, its overlay and the dispatcher share. The ads
// hold it by shared pointer, so an ad kept past the service still finds it
// (stopped) instead of a freed one.
class AdServiceCore {
public:
    explicit AdServiceCore(const AdServiceSettings& settings);

    const AdServiceSettings settings;
    AdWorker worker;

    bool RollFill();

    // Ads that exist and are not destroyed, as a real SDK keeps them.
    void Register(const std::shared_ptr<Ad>& ad);
    void Forget(const Ad* ad);
    std::vector<std::shared_ptr<Ad>> LiveAds() const;

    // The one full-screen ad on screen; false when another one is there.
    bool BeginShowing(const std::shared_ptr<Ad>& ad);
    void EndShowing(const Ad* ad);
    std::shared_ptr<Ad> Showing() const;

    // Main-thread dispatcher.
    void RunOnMainThread(std::function<void()> action);
    int DrainMainThread();
    bool MainThreadWaiting() const;

    // Application state subscribers, called on the worker thread.
    void SubscribeAppState(std::function<void(AppState)> fn);
    void RaiseAppState(AppState state);

    // The debugging overlay.
    bool OpenInspector(std::function<void(const std::optional<AdError>&)> closed);
    bool inspectorOpen() const;
    void CloseInspector();

    RequestConfiguration requestConfiguration() const;
    void SetRequestConfiguration(RequestConfiguration c);

    void Shutdown();
    bool shutDown() const;

private:
    mutable std::mutex mutex_;
    std::mt19937 random_;
    std::vector<std::shared_ptr<Ad>> live_;
    std::shared_ptr<Ad> showing_;
    std::vector<std::function<void()>> mainQueue_;
    std::vector<std::function<void(AppState)>> appStateListeners_;
    std::function<void(const std::optional<AdError>&)> inspectorClosed_;
    bool inspectorOpen_ = false;
    RequestConfiguration requestConfiguration_;
    bool shutDown_ = false;
};

}  // namespace twinpath::ads
