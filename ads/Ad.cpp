/*
 * Runs an ad through loading, showing, closing and destruction, with loads and handlers passed as
 * jobs to the core's worker. BeginLoad queues FinishLoad, which settles the state and reports the
 * outcome; ShowFullScreen claims the screen through the core, and CloseFullScreen gives it back
 * and grants any reward. State and handlers are read and written under mutex_, which is released
 * before a handler is called. Where both locks are needed, raiseMutex_ comes first and mutex_
 * second; the reverse order could deadlock.
 */
#include "ads/Ad.h"

#include "ads/AdServiceCore.h"

namespace twinpath::ads {

Ad::Ad(std::shared_ptr<AdServiceCore> core, AdFormat format, std::string unitId)
    : core_(std::move(core)), format_(format), unitId_(std::move(unitId)) {}

Ad::State Ad::state() const {
    std::lock_guard lock(mutex_);
    return state_;
}

void Ad::SetEvents(AdEvents events) {
    std::lock_guard lock(mutex_);
    events_ = std::move(events);
}

void Ad::Destroy() {
    auto self = shared_from_this();  // Forget may drop the last other reference
    {
        // Waits for a handler running on the worker. The mutex is recursive, so a handler may
        // destroy its own ad without blocking itself.
        std::lock_guard raising(raiseMutex_);
        std::lock_guard lock(mutex_);
        if (state_ == State::Destroyed) return;
        state_ = State::Destroyed;
        events_ = {};
        rewardCallback_ = nullptr;
    }
    core_->Forget(this);
}

void Ad::PostEvent(std::function<void(const AdEvents&)> raise) {
    // The job owns a reference, so the ad outlives the wait in the queue even if the game drops
    // it.
    core_->worker.Post(0, [self = shared_from_this(), raise = std::move(raise)] {
        std::lock_guard raising(self->raiseMutex_);
        AdEvents events;
        {
            std::lock_guard lock(self->mutex_);
            if (self->state_ == State::Destroyed) return;
            // Copied when the job runs, not when it was posted, and called without mutex_, so a
            // handler can call state() or SetEvents().
            events = self->events_;
        }
        raise(events);
    });
}

void Ad::BeginLoad(std::function<void(bool, const AdError&)> done) {
    long generation = 0;
    {
        std::lock_guard lock(mutex_);
        if (state_ == State::Destroyed || state_ == State::Showing) return;
        state_ = State::Loading;
        // Numbers the loads so that only the latest reports. After two quick calls the jobs carry
        // 1 and 2; job 1 finds loadGeneration_ at 2 and returns silently.
        generation = ++loadGeneration_;
    }
    core_->worker.Post(core_->settings.loadDelay, [self = shared_from_this(), generation, done = std::move(done)] {
        self->FinishLoad(generation, done);
    });
}

void Ad::FinishLoad(long generation, const std::function<void(bool, const AdError&)>& done) {
    AdError error;
    bool filled = false;
    if (unitId_.empty())
        error.message = "The ad unit identifier is empty.";
    else if (!(filled = core_->RollFill()))
        error.message = "No fill.";
    // Taken before the state check and held through the callback, so Destroy() cannot slip in
    // between the two.
    std::lock_guard raising(raiseMutex_);
    AdEvents events;
    {
        std::lock_guard lock(mutex_);
        // Destroyed meanwhile, or a newer load on the same object.
        if (state_ == State::Destroyed || generation != loadGeneration_) return;
        state_ = filled ? State::Loaded : State::FailedToLoad;
        events = events_;
    }
    if (done) {
        done(filled, error);
    } else if (filled) {
        if (events.OnAdLoaded) events.OnAdLoaded();
    } else if (events.OnAdFailedToLoad) {
        events.OnAdFailedToLoad(error);
    }
}

void Ad::ShowFullScreen(std::function<void(const Reward&)> rewardCallback) {
    bool ready = false;
    {
        std::lock_guard lock(mutex_);
        ready = state_ == State::Loaded;
        // Test and change share one lock, so of two calls only one can take a loaded ad to
        // Showing.
        if (ready) state_ = State::Showing;
    }
    if (ready && !core_->BeginShowing(shared_from_this())) {
        {
            std::lock_guard lock(mutex_);
            // The claim was refused, so the ad goes back to Loaded and can be shown later, unless
            // its state changed meanwhile, as Destroy() would do.
            if (state_ == State::Showing) state_ = State::Loaded;
        }
        PostEvent([](const AdEvents& e) {
            if (e.OnAdFailedToShow) e.OnAdFailedToShow(AdError{"Another ad is on screen."});
        });
        return;
    }
    if (!ready) {
        PostEvent([](const AdEvents& e) {
            if (e.OnAdFailedToShow) e.OnAdFailedToShow(AdError{"The ad is not ready to show."});
        });
        return;
    }
    {
        std::lock_guard lock(mutex_);
        rewardCallback_ = std::move(rewardCallback);
    }
    PostEvent([](const AdEvents& e) {
        if (e.OnAdOpening) e.OnAdOpening();
        if (e.OnAdImpression) e.OnAdImpression();
        if (e.OnAdPaid) e.OnAdPaid(AdValue{"USD", 1000});
    });
}

void Ad::CloseFullScreen() {
    std::function<void(const Reward&)> reward;
    {
        std::lock_guard lock(mutex_);
        if (state_ != State::Showing) return;
        state_ = State::Closed;
        // Moved out under the lock, and a second close stops at the state check, so one showing
        // rewards once.
        reward = std::move(rewardCallback_);
    }
    core_->EndShowing(this);
    const bool rewarded = format_ == AdFormat::Rewarded || format_ == AdFormat::RewardedInterstitial;
    // The reward goes out before OnAdClosed, in the same job. For formats that are not rewarded, a
    // stored callback is dropped uncalled.
    PostEvent([rewarded, reward](const AdEvents& e) {
        if (rewarded) {
            if (reward) reward(Reward{});
            if (e.OnUserEarnedReward) e.OnUserEarnedReward(Reward{});
        }
        if (e.OnAdClosed) e.OnAdClosed();
    });
}

}  // namespace twinpath::ads
