/*
 * Holds the state the simulated ad service shares, under one mutex: the live ads, the one on
 * screen, the main-thread queue, the app state listeners and the inspector. Callbacks run, and ads
 * taken out are let go, only after the lock is released, because either can call back in and
 * mutex_ is not recursive. Work for the main thread collects in a queue until DrainMainThread runs
 * it. After Shutdown, new ads, showings, actions and inspectors are turned away.
 */
#include "ads/AdServiceCore.h"

#include <algorithm>

#include "ads/Ad.h"

namespace twinpath::ads {

// Members are built in declaration order, so a threaded worker starts before mutex_ and random_
// exist. That holds because it has no job until someone posts one.
AdServiceCore::AdServiceCore(const AdServiceSettings& s)
    : settings(s), worker(s.frameClock), random_(s.seed) {}

bool AdServiceCore::RollFill() {
    std::lock_guard lock(mutex_);
    if (settings.fillRate >= 1.0) return true;
    if (settings.fillRate <= 0.0) return false;
    // The draw lies in [0, 1): at a rate of 0.25 a draw of 0.1 fills and one of 0.25 does not. The
    // fixed rates above return without drawing, which leaves the seeded sequence where it was.
    return std::uniform_real_distribution<double>(0.0, 1.0)(random_) < settings.fillRate;
}

void AdServiceCore::Register(const std::shared_ptr<Ad>& ad) {
    std::lock_guard lock(mutex_);
    if (!shutDown_) live_.push_back(ad);
}

void AdServiceCore::Forget(const Ad* ad) {
    std::shared_ptr<Ad> keep;  // released outside the lock
    std::lock_guard lock(mutex_);
    // An ad may be held both here and in live_. One reference moves to keep before both go, and as
    // lock is declared after keep it is destroyed first, so the ad's destructor cannot run under
    // mutex_.
    if (showing_.get() == ad) keep = std::move(showing_);
    auto it = std::find_if(live_.begin(), live_.end(), [&](const auto& a) { return a.get() == ad; });
    if (it != live_.end()) {
        if (!keep) keep = std::move(*it);
        live_.erase(it);
    }
}

std::vector<std::shared_ptr<Ad>> AdServiceCore::LiveAds() const {
    std::lock_guard lock(mutex_);
    return live_;
}

bool AdServiceCore::BeginShowing(const std::shared_ptr<Ad>& ad) {
    std::lock_guard lock(mutex_);
    if (showing_ || shutDown_) return false;
    showing_ = ad;
    return true;
}

void AdServiceCore::EndShowing(const Ad* ad) {
    std::shared_ptr<Ad> keep;
    std::lock_guard lock(mutex_);
    if (showing_.get() == ad) keep = std::move(showing_);
}

std::shared_ptr<Ad> AdServiceCore::Showing() const {
    std::lock_guard lock(mutex_);
    return showing_;
}

void AdServiceCore::RunOnMainThread(std::function<void()> action) {
    std::lock_guard lock(mutex_);
    if (!shutDown_) mainQueue_.push_back(std::move(action));
}

bool AdServiceCore::MainThreadWaiting() const {
    std::lock_guard lock(mutex_);
    return !mainQueue_.empty();
}

int AdServiceCore::DrainMainThread() {
    std::vector<std::function<void()>> batch;
    {
        std::lock_guard lock(mutex_);
        batch.swap(mainQueue_);
    }
    // Actions posted while these run wait for the next frame.
    for (auto& action : batch) action();
    return static_cast<int>(batch.size());
}

void AdServiceCore::SubscribeAppState(std::function<void(AppState)> fn) {
    std::lock_guard lock(mutex_);
    appStateListeners_.push_back(std::move(fn));
}

void AdServiceCore::RaiseAppState(AppState state) {
    std::vector<std::function<void(AppState)>> listeners;
    {
        std::lock_guard lock(mutex_);
        // Copied, not swapped out: subscribers stay for later states, and one added by a listener
        // during this call first hears the next state.
        listeners = appStateListeners_;
    }
    for (auto& fn : listeners) fn(state);
}

bool AdServiceCore::OpenInspector(std::function<void(const std::optional<AdError>&)> closed) {
    std::lock_guard lock(mutex_);
    if (inspectorOpen_ || shutDown_) return false;
    inspectorOpen_ = true;
    inspectorClosed_ = std::move(closed);
    return true;
}

bool AdServiceCore::inspectorOpen() const {
    std::lock_guard lock(mutex_);
    return inspectorOpen_;
}

void AdServiceCore::CloseInspector() {
    std::function<void(const std::optional<AdError>&)> closed;
    {
        std::lock_guard lock(mutex_);
        if (!inspectorOpen_) return;
        inspectorOpen_ = false;
        closed = std::move(inspectorClosed_);
    }
    // Posted even with no delay, so the callback comes as a worker job and not inside the caller
    // of CloseInspector; nullopt says there was no error.
    if (closed) worker.Post(0, [closed] { closed(std::nullopt); });
}

RequestConfiguration AdServiceCore::requestConfiguration() const {
    std::lock_guard lock(mutex_);
    return requestConfiguration_;
}

void AdServiceCore::SetRequestConfiguration(RequestConfiguration c) {
    std::lock_guard lock(mutex_);
    requestConfiguration_ = std::move(c);
}

void AdServiceCore::Shutdown() {
    // Must come before mutex_ is taken: Stop may join a thread whose running job needs that mutex,
    // and the two would wait for each other.
    worker.Stop();
    std::vector<std::shared_ptr<Ad>> live;
    std::shared_ptr<Ad> showing;
    std::vector<std::function<void()>> queue;
    std::vector<std::function<void(AppState)>> listeners;
    std::function<void(const std::optional<AdError>&)> closed;
    {
        std::lock_guard lock(mutex_);
        shutDown_ = true;
        live.swap(live_);
        showing.swap(showing_);
        queue.swap(mainQueue_);
        listeners.swap(appStateListeners_);
        closed.swap(inspectorClosed_);
        inspectorOpen_ = false;
    }
    // Dropped outside the lock: what they captured may lead back here.
}

bool AdServiceCore::shutDown() const {
    std::lock_guard lock(mutex_);
    return shutDown_;
}

}  // namespace twinpath::ads
