#pragma once

#include <functional>
#include <memory>
#include <mutex>
#include <string>

#include "ads/AdTypes.h"

namespace twinpath::ads {

class AdServiceCore;

// One ad object of the service: its unit, its state and its events. Loads
// and events run on the service's worker thread; everything else is called
// from the main thread. After Destroy() the ad raises no more events and
// leaves the screen; a handler that is running when Destroy() is called
// finishes before Destroy() returns.
class Ad : public std::enable_shared_from_this<Ad> {
public:
    enum class State { Created, Loading, Loaded, FailedToLoad, Showing, Closed, Destroyed };

    Ad(std::shared_ptr<AdServiceCore> core, AdFormat format, std::string unitId);
    virtual ~Ad() = default;
    Ad(const Ad&) = delete;
    Ad& operator=(const Ad&) = delete;

    AdFormat format() const { return format_; }
    const std::string& unitId() const { return unitId_; }
    State state() const;
    bool destroyed() const { return state() == State::Destroyed; }
    // Loaded and not shown yet.
    bool IsLoaded() const { return state() == State::Loaded; }

    // Replaces the handlers; events already under way use the new ones.
    void SetEvents(AdEvents events);
    void Destroy();

    // The player closed the ad on screen (the overlay's close button).
    void CloseFullScreen();

protected:
    // Starts a load; `done` replaces the loaded and failed events (the
    // formats that report a load through a completion callback).
    void BeginLoad(std::function<void(bool filled, const AdError& error)> done = {});
    void ShowFullScreen(std::function<void(const Reward&)> rewardCallback = {});
    void PostEvent(std::function<void(const AdEvents&)> raise);

    std::shared_ptr<AdServiceCore> core_;

private:
    void FinishLoad(long generation, const std::function<void(bool, const AdError&)>& done);

    const AdFormat format_;
    const std::string unitId_;
    mutable std::mutex mutex_;           // state, events, generation: a leaf lock
    std::recursive_mutex raiseMutex_;    // held while a handler runs; Destroy waits for it
    State state_ = State::Created;
    long loadGeneration_ = 0;
    AdEvents events_;
    std::function<void(const Reward&)> rewardCallback_;
};

}  // namespace twinpath::ads
