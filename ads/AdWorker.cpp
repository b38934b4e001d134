/*
 * Keeps a list of delayed jobs and runs them one at a time by due time, ties in the order they
 * were posted. In the threaded build Loop does this on its own thread: wake_ tells it that a job,
 * the time or the stop flag changed, and done_ tells waiting callers that nothing is due. Without
 * threads RunDue does the same work inside AdvanceClock or WaitIdle. Jobs run with mutex_
 * released, so they may post more.
 */
#include "ads/AdWorker.h"

#include <algorithm>
#include <chrono>
#include <limits>

namespace twinpath::ads {

namespace {
double WallSeconds() {
    using namespace std::chrono;
    return duration<double>(steady_clock::now().time_since_epoch()).count();
}
}  // namespace

#ifdef TWINPATH_ADS_ON_MAIN_THREAD
// No threads (a browser page): jobs wait here and run, in due order, on the
// caller of AdvanceClock, once per frame.
AdWorker::AdWorker(bool frameClock) : frameClock_(frameClock) {}
#else
// thread_ is the last member declared, so the others are ready when Loop starts to use them.
AdWorker::AdWorker(bool frameClock) : frameClock_(frameClock), thread_([this] { Loop(); }) {}
#endif

AdWorker::~AdWorker() { Stop(); }

// Call with mutex_ held, as for HasDueLocked. The real-time branch is a steady clock, which
// changes to the system's date do not move.
double AdWorker::NowLocked() const { return frameClock_ ? frameNow_ : WallSeconds(); }

bool AdWorker::HasDueLocked() const {
    const double now = NowLocked();
    return std::any_of(jobs_.begin(), jobs_.end(), [&](const Job& j) { return j.due <= now; });
}

void AdWorker::Post(double delaySeconds, std::function<void()> job) {
    {
        std::lock_guard lock(mutex_);
        if (stopping_) return;
        // At time 2.0 a delay of 0.1 is due at 2.1, and a negative delay counts as due now. The
        // order number settles ties between equal due times.
        jobs_.push_back({NowLocked() + std::max(0.0, delaySeconds), nextOrder_++, std::move(job)});
    }
    wake_.notify_all();
}

double AdWorker::SecondsToNextJob() {
    std::lock_guard lock(mutex_);
    if (running_) return 0.0;
    double next = std::numeric_limits<double>::infinity();
    for (const Job& j : jobs_) next = std::min(next, j.due);
    return std::max(0.0, next - NowLocked());
}

#ifdef TWINPATH_ADS_ON_MAIN_THREAD
void AdWorker::RunDue() {
    for (;;) {
        std::function<void()> job;
        {
            std::lock_guard lock(mutex_);
            if (stopping_) return;
            const double now = NowLocked();
            auto next = std::min_element(jobs_.begin(), jobs_.end(), [](const Job& a, const Job& b) {
                return a.due != b.due ? a.due < b.due : a.order < b.order;
            });
            // The earliest job is looked up again on each pass, since the one just run may have
            // posted another that is due in this same call.
            if (next == jobs_.end() || next->due > now) return;
            job = std::move(next->run);
            jobs_.erase(next);
            running_ = true;
        }
        job();  // may post more, due now or later
        std::lock_guard lock(mutex_);
        running_ = false;
    }
}

void AdWorker::AdvanceClock(double now) {
    if (frameClock_) {
        std::lock_guard lock(mutex_);
        // The clock never runs backwards: an earlier time than the last one leaves it as it was.
        frameNow_ = std::max(frameNow_, now);
    }
    RunDue();
}

void AdWorker::WaitIdle() { RunDue(); }

void AdWorker::Stop() {
    std::lock_guard lock(mutex_);
    stopping_ = true;
    jobs_.clear();
}

void AdWorker::Loop() {}
#else
void AdWorker::AdvanceClock(double now) {
    if (!frameClock_) return;
    std::unique_lock lock(mutex_);
    frameNow_ = std::max(frameNow_, now);
    wake_.notify_all();
    // Waiting releases mutex_, so the worker can go on. Not to be called from a job: running_
    // stays true until that job returns, so the wait could end only by a stop.
    done_.wait(lock, [&] { return stopping_ || (!running_ && !HasDueLocked()); });
}

void AdWorker::WaitIdle() {
    std::unique_lock lock(mutex_);
    done_.wait(lock, [&] { return stopping_ || (!running_ && !HasDueLocked()); });
}

void AdWorker::Stop() {
    {
        std::lock_guard lock(mutex_);
        // Only a call after the join returns here. A job that calls Stop cannot join its own
        // thread, so the thread stays joinable and a later call from another thread still joins
        // it.
        if (stopping_ && !thread_.joinable()) return;
        stopping_ = true;
        jobs_.clear();
    }
    wake_.notify_all();
    done_.notify_all();
    if (thread_.joinable() && thread_.get_id() != std::this_thread::get_id()) thread_.join();
}

void AdWorker::Loop() {
    std::unique_lock lock(mutex_);
    while (!stopping_) {
        auto next = std::min_element(jobs_.begin(), jobs_.end(), [](const Job& a, const Job& b) {
            return a.due != b.due ? a.due < b.due : a.order < b.order;
        });
        if (next == jobs_.end()) {
            done_.notify_all();
            wake_.wait(lock);
            continue;
        }
        const double now = NowLocked();
        // With a job due at 2.1 and the time at 2.0, real time sleeps up to 0.1 seconds; frame
        // time sleeps until it is notified. Either way the loop then chooses afresh, as an earlier
        // job may have arrived.
        if (next->due > now) {
            done_.notify_all();
            if (frameClock_)
                wake_.wait(lock);
            else
                wake_.wait_for(lock, std::chrono::duration<double>(next->due - now));
            continue;
        }
        // Moved out and erased before unlocking, because a Post during the job can reallocate
        // jobs_ and leave next dangling.
        std::function<void()> job = std::move(next->run);
        jobs_.erase(next);
        running_ = true;
        lock.unlock();
        job();
        job = nullptr;  // what it captured goes on this thread, before the next wait
        lock.lock();
        running_ = false;
    }
    done_.notify_all();
}

#endif

}  // namespace twinpath::ads
