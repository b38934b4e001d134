#pragma once

#include <condition_variable>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

namespace twinpath::ads {

// The service's own thread: runs jobs once their delay has passed. With the
// frame clock the delays count in frame time that the main thread hands over
// (AdvanceClock), which waits until every job then due has run, so runs with
// a fixed frame step are repeatable. With the wall clock the delays count in
// real time and nobody waits.
class AdWorker {
public:
    explicit AdWorker(bool frameClock);
    ~AdWorker();
    AdWorker(const AdWorker&) = delete;
    AdWorker& operator=(const AdWorker&) = delete;

    // Ignored once stopped.
    void Post(double delaySeconds, std::function<void()> job);
    // Frame clock: the frame's time; returns when the jobs due by then have
    // run. Wall clock: returns at once.
    void AdvanceClock(double now);
    // Seconds of its clock until the next job is due: 0 while one runs,
    // infinity with none waiting.
    double SecondsToNextJob();
    // Returns when no job is due and none runs (tests).
    void WaitIdle();
    // Drops the jobs not yet run and joins the thread.
    void Stop();

private:
    struct Job {
        double due;
        long order;
        std::function<void()> run;
    };
    void Loop();
    // Runs the jobs due now, here (a build without threads).
    void RunDue();
    double NowLocked() const;
    bool HasDueLocked() const;

    const bool frameClock_;
    std::mutex mutex_;
    std::condition_variable wake_;   // to the worker
    std::condition_variable done_;   // to waiting callers
    std::vector<Job> jobs_;
    long nextOrder_ = 0;
    double frameNow_ = 0.0;
    bool running_ = false;  // a job runs right now
    bool stopping_ = false;
    std::thread thread_;
};

}  // namespace twinpath::ads
