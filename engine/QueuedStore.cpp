/*
 * Holds committed changes in memory until the medium behind the derived class takes them. Commit
 * queues a change and may try at once; Service and TryNow try later; all go through TryWaiting,
 * which calls Store, takes settled changes off the queue and sets the next retry time. Reads
 * replay the queue over what the medium holds, so a waiting change is already visible. At the end
 * GiveUpWaiting empties the queue, and after MarkClosed a commit only counts as not saved.
 */
#include "engine/QueuedStore.h"

#include <algorithm>
#include <chrono>
#include <cstdio>

#include "engine/MapView.h"

namespace twinpath {

namespace {

// Retries of waiting changes start soon and slow down while the trouble lasts.
constexpr double kFirstRetrySeconds = 0.1;
constexpr double kLongestRetrySeconds = 2.0;
// A medium that keeps failing (say, the disk went away) must not flood the log.
constexpr int kMaxErrorLines = 20;

// The medium as reads see it while changes wait: what it holds, read once
// per key, with the waiting changes applied on top, in memory.
class WaitingView : public StoreView {
public:
    explicit WaitingView(StoreReader& stored) : stored_(stored) {}
    // A key the medium lacks is remembered too, as an empty optional, so it is not asked for
    // again.
    std::optional<StoreValue> Read(const std::string& key) override {
        auto it = seen_.find(key);
        if (it == seen_.end()) it = seen_.emplace(key, stored_.Read(key)).first;
        return it->second;
    }
    void Write(const std::string& key, const StoreValue& value) override { seen_[key] = value; }

private:
    StoreReader& stored_;
    std::map<std::string, std::optional<StoreValue>> seen_;
};

// Order matters: a step may read what an earlier one wrote. With 5 stored and two waiting changes
// that each add 1, the view ends at 7. Steps run again for each read while they wait and for each
// try, so they must act only on the view.
void Replay(const std::deque<StoreChange>& changes, StoreView& view) {
    for (const StoreChange& change : changes)
        for (const auto& step : change.steps) step(view);
}

}  // namespace

QueuedStore::QueuedStore(Log& log, std::function<double()> clock) : log_(log), clock_(std::move(clock)) {}

std::string QueuedStore::Quote(const std::string& s) {
    std::string out = "\"";
    // Unsigned, because a signed char would make bytes from 0x80 up negative, and the c < 0x20
    // test would then escape UTF-8 letters outside ASCII.
    for (unsigned char c : s) {
        if (c == '"' || c == '\\') {
            out += '\\';
            out += static_cast<char>(c);
        } else if (c == '\n') {
            out += "\\n";
        } else if (c < 0x20 || c == 0x7f) {
            char buf[8];
            std::snprintf(buf, sizeof buf, "\\x%02x", c);
            out += buf;
        } else {
            out += static_cast<char>(c);
        }
    }
    return out + "\"";
}

double QueuedStore::Now() const {
    if (clock_) return clock_();
    return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

std::optional<KeyValueStore::Value> QueuedStore::Read(const std::string& key) {
    StoreReader& stored = Stored();
    if (waiting_.empty()) return stored.Read(key);
    WaitingView view(stored);
    Replay(waiting_, view);
    return view.Read(key);
}

std::map<std::string, KeyValueStore::Value> QueuedStore::All() {
    Entries entries = AllStored();
    MapView view(entries);
    Replay(waiting_, view);
    return entries;
}

void QueuedStore::Commit(StoreChange change) {
    if (closed_) {
        ++notSaved_;
        if (errorsLogged_++ < kMaxErrorLines)
            log_.Warn("Store: " + Quote(change.what) + " not saved, the store was closed as the app ended");
        return;
    }
    // Taken before the push. If others already wait, the new change leaves the next try to
    // Service, so a burst of commits does not hit a failing medium each time.
    const bool first = waiting_.empty();
    waiting_.push_back(std::move(change));
    if (first && Now() >= nextTry_) TryWaiting();
}

void QueuedStore::Service() {
    if (waiting_.empty() || closed_ || Now() < nextTry_) return;
    TryWaiting();
}

bool QueuedStore::TryNow() {
    nextTry_ = 0;
    return TryWaiting();
}

bool QueuedStore::TryWaiting() {
    if (waiting_.empty()) return true;
    Waiting done;
    auto stored = [&](std::size_t count) {
        for (std::size_t i = 0; i < count; ++i) {
            done.push_back(std::move(waiting_.front()));
            waiting_.pop_front();
        }
    };
    // Everything that waits goes in one try: one write, one sync for all.
    Attempt attempt = Store(waiting_.begin(), waiting_.end());
    if (attempt.result == Attempt::Result::Stored) {
        stored(waiting_.size());
    } else if (attempt.result == Attempt::Result::Never) {
        // One of them can never be stored: find it, keep the others.
        while (!waiting_.empty()) {
            // With A, B and C waiting and only B unstorable, A is stored, B is logged and dropped,
            // C is stored, and the result is true: nothing waits, though not everything was saved.
            // A Later stops the loop, leaves its trouble in attempt, and the rest keeps its order.
            attempt = Store(waiting_.begin(), waiting_.begin() + 1);
            if (attempt.result == Attempt::Result::Stored) {
                stored(1);
            } else if (attempt.result == Attempt::Result::Never) {
                LogError("Store: could not save " + Quote(waiting_.front().what) + " in " + Where() + " (" +
                         attempt.detail + ")");
                ++notSaved_;
                waiting_.pop_front();
            } else {
                break;
            }
        }
    }
    const bool none = waiting_.empty();
    if (none) {
        Untroubled();
        retryDelay_ = 0;
        nextTry_ = 0;
    } else {
        Troubled(attempt.trouble, attempt.detail);
        // From 0 the pauses run 0.1, 0.2, 0.4, 0.8, 1.6 and then 2.0 seconds; the lower bound
        // lifts the first one off zero.
        retryDelay_ = std::clamp(retryDelay_ * 2, kFirstRetrySeconds, kLongestRetrySeconds);
        nextTry_ = Now() + retryDelay_;
    }
    // Told once the queue is settled: a callback may commit again.
    for (StoreChange& change : done)
        if (change.onStored) change.onStored();
    return none;
}

void QueuedStore::Troubled(StoreTrouble trouble, const std::string& detail) {
    if (trouble != trouble_) {
        trouble_ = trouble;
        troubleSince_ = Now();
        troubleLogged_ = false;
    }
    if (troubleLogged_) return;
    // Another instance holds the lock for a moment now and then; only a
    // lock that lasts is worth a line.
    if (trouble == StoreTrouble::Locked && Now() - troubleSince_ < kLockNoticeSeconds) return;
    // A lock met at 10.0 is tried again at about 10.1, 10.3, 10.7 and 11.5; only the last is past
    // the one second, so the line is written there.
    troubleLogged_ = true;
    log_.Warn("Store: " + Where() + ": " + detail + "; " + std::to_string(waiting_.size()) +
              (waiting_.size() == 1 ? " change waits" : " changes wait") + " to be saved");
}

void QueuedStore::Untroubled() {
    if (trouble_ == StoreTrouble::None) return;
    if (troubleLogged_) log_.Write("Store: the waiting changes are saved in " + Where());
    trouble_ = StoreTrouble::None;
    troubleLogged_ = false;
}

void QueuedStore::StartTroubled(StoreTrouble trouble) {
    trouble_ = trouble;
    troubleSince_ = Now();
    // Marked as logged, so the same trouble is not reported twice and Untroubled still announces
    // the recovery.
    troubleLogged_ = true;
}

StoreTrouble QueuedStore::trouble() const {
    if (trouble_ == StoreTrouble::Locked && Now() - troubleSince_ < kLockNoticeSeconds) return StoreTrouble::None;
    return trouble_;
}

void QueuedStore::LogError(const std::string& line) {
    if (errorsLogged_ > kMaxErrorLines) return;
    // Counts 0 to 19 write their line; 20 writes this closing notice and moves the counter to 21,
    // after which the test above returns.
    if (errorsLogged_++ == kMaxErrorLines) {
        log_.Warn("Store: further errors in " + Where() + " are not logged");
        return;
    }
    log_.Warn(line);
}

bool QueuedStore::GiveUpWaiting() {
    if (!waiting_.empty()) {
        std::string what;
        std::size_t named = 0;
        for (const StoreChange& change : waiting_) {
            if (named == 3) {
                what += " and " + std::to_string(waiting_.size() - named) + " more";
                break;
            }
            what += (named++ ? ", " : "") + Quote(change.what);
        }
        log_.Error("Store: not saved in " + Where() + ": " + what + " (" + StoreTroubleText(trouble_) + ")");
        notSaved_ += static_cast<int>(waiting_.size());
        waiting_.clear();
    }
    // notSaved_ also counts changes dropped earlier in TryWaiting, so an empty queue can still
    // give false.
    return notSaved_ == 0;
}

void QueuedStore::MarkClosed() {
    closed_ = true;
    errorsLogged_ = 0;
}

}  // namespace twinpath
