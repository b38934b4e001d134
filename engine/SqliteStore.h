#pragma once

#include <deque>
#include <functional>
#include <memory>
#include <string>

#include "engine/KeyValueStore.h"
#include "engine/Log.h"

struct sqlite3;
struct sqlite3_stmt;

namespace twinpath {

// KeyValueStore kept in one SQLite file. Each change is one transaction
// whose steps read the file inside it, so a kill leaves the old state or the
// new one and a second instance's progress is merged, never overwritten.
// A change the file cannot take now (locked, full, read-only, failing)
// waits in memory, in order, and is tried again from Service(); reads see
// it meanwhile. The frame never waits on the disk beyond a few milliseconds.
// Damaged files are moved aside and replaced by an empty store; a file that
// can be read but not written is opened read-only, so progress stays
// visible. Errors are logged, never thrown. Not thread-safe.
class SqliteStore : public KeyValueStore {
public:
    struct Settings {
        // The SQLite VFS to open the file through; empty for the default
        // (tests pass one that fails on demand).
        std::string vfs;
        // Seconds on a steady clock, for the retry times; empty for the
        // system's monotonic clock.
        std::function<double()> clock;
    };

    // Never returns null. Falls back to a MemoryStore (after logging one line)
    // when no usable file can be had at `filePath`.
    static std::unique_ptr<KeyValueStore> Open(const std::string& filePath, Log& log);
    static std::unique_ptr<KeyValueStore> Open(const std::string& filePath, Log& log, Settings settings);

    ~SqliteStore() override;
    SqliteStore(const SqliteStore&) = delete;
    SqliteStore& operator=(const SqliteStore&) = delete;

    std::optional<Value> Read(const std::string& key) override;
    void Commit(StoreChange change) override;
    std::map<std::string, Value> All() override;
    void Service() override;
    void Flush() override;
    bool FinishWrites(double seconds) override;
    void Close() override;
    StoreTrouble trouble() const override;
    std::size_t waitingChanges() const override { return waiting_.size(); }

    // True while the file is open for reading only.
    bool readOnly() const;

    // How long a change may wait on a lock before the player is told.
    static constexpr double kLockNoticeSeconds = 1.0;

    struct Connection;

private:
    enum class Outcome { Ready, Damaged, Unavailable };

    SqliteStore(std::string path, Log& log, Settings settings);

    Outcome Connect(bool readWrite, bool verify, std::string& reason, int& code);
    std::optional<Value> FileRead(const std::string& key);
    // Tries every waiting change, oldest first; true when none waits.
    bool TryWaiting();
    int ApplyInOneTransaction(std::deque<StoreChange>::iterator first, std::deque<StoreChange>::iterator last);
    StoreTrouble Classify(int rc) const;
    void Troubled(StoreTrouble trouble, const std::string& detail);
    void Untroubled();
    void Fail(const std::string& what, int rc);
    double Now() const;

    std::string path_;
    Log& log_;
    Settings settings_;
    std::unique_ptr<Connection> conn_;
    std::deque<StoreChange> waiting_;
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
