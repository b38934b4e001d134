#pragma once

#include <deque>
#include <functional>
#include <map>
#include <optional>
#include <string>

#include "engine/KeyValueStore.h"
#include "engine/Log.h"

namespace twinpath {

// What a store on a real medium (a file, the page's storage) shares: changes
// wait in memory, in order, while the medium cannot take them, and are tried
// again from Service() with a growing pause; reads see them meanwhile.
// Errors are logged, a bounded number of lines, never thrown. The medium
// itself stands behind three calls: store these changes, what it holds for
// one key, and everything it holds. Not thread-safe.
class QueuedStore : public KeyValueStore {
public:
    using Entries = std::map<std::string, Value>;
    using Waiting = std::deque<StoreChange>;

    std::optional<Value> Read(const std::string& key) override;
    std::map<std::string, Value> All() override;
    void Commit(StoreChange change) override;
    void Service() override;
    StoreTrouble trouble() const override;
    std::size_t waitingChanges() const override { return waiting_.size(); }

    // How long a change may wait on a lock before the player is told.
    static constexpr double kLockNoticeSeconds = 1.0;

    // Keys come from outside and may hold quotes or newlines; keep log lines whole.
    static std::string Quote(const std::string& s);

protected:
    // The answer of one try at storing changes, all of them or none.
    struct Attempt {
        enum class Result { Stored, Later, Never };
        Result result = Result::Stored;
        // Why not now (Later), for trouble() and the log.
        StoreTrouble trouble = StoreTrouble::None;
        std::string detail;

        static Attempt Stored() { return {}; }
        static Attempt Later(StoreTrouble trouble, std::string detail) {
            return {Result::Later, trouble, std::move(detail)};
        }
        // The changes themselves cannot be stored, now or later.
        static Attempt Never(std::string detail) { return {Result::Never, StoreTrouble::None, std::move(detail)}; }
    };

    QueuedStore(Log& log, std::function<double()> clock);

    // Stores [first, last) whole, each change's steps reading what the
    // medium holds as they run.
    virtual Attempt Store(Waiting::iterator first, Waiting::iterator last) = 0;
    // What the medium holds now, for one read.
    virtual StoreReader& Stored() = 0;
    // Every entry the medium holds now.
    virtual Entries AllStored() = 0;
    // Names the medium in log lines.
    virtual std::string Where() const = 0;

    // Tries every waiting change, oldest first; true when none waits.
    bool TryWaiting();
    // The same, now, whatever the retry time says.
    bool TryNow();
    // The last word on what still waits: one line naming it, and it is
    // given up. False when anything was not stored, now or earlier.
    bool GiveUpWaiting();
    // One error line, and no more than a bounded number of them.
    void LogError(const std::string& line);
    // Trouble found before any change waits (when opening), already logged.
    void StartTroubled(StoreTrouble trouble);
    // Changes after this are dropped with a line.
    void MarkClosed();
    bool closed() const { return closed_; }
    double Now() const;

    Log& log_;

private:
    void Troubled(StoreTrouble trouble, const std::string& detail);
    void Untroubled();

    std::function<double()> clock_;
    Waiting waiting_;
    StoreTrouble trouble_ = StoreTrouble::None;
    double troubleSince_ = 0;
    bool troubleLogged_ = false;
    double nextTry_ = 0;
    double retryDelay_ = 0;
    // Changes given up on (they can never be stored, or the app ended).
    int notSaved_ = 0;
    int errorsLogged_ = 0;
    bool closed_ = false;
};

}  // namespace twinpath
