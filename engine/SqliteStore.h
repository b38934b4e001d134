#pragma once

#include <deque>
#include <functional>
#include <memory>
#include <string>

#include "engine/Log.h"
#include "engine/QueuedStore.h"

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
class SqliteStore : public QueuedStore {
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

    void Flush() override;
    bool FinishWrites(double seconds) override;
    void Close() override;

    // True while the file is open for reading only.
    bool readOnly() const;

    struct Connection;

private:
    enum class Outcome { Ready, Damaged, Unavailable };

    // Reads go to the file, one key at a time.
    class FileReader : public StoreReader {
    public:
        explicit FileReader(SqliteStore& store) : store_(store) {}
        std::optional<Value> Read(const std::string& key) override { return store_.FileRead(key); }

    private:
        SqliteStore& store_;
    };

    SqliteStore(std::string path, Log& log, Settings settings);

    Attempt Store(Waiting::iterator first, Waiting::iterator last) override;
    StoreReader& Stored() override { return fileReader_; }
    Entries AllStored() override;
    std::string Where() const override { return Quote(path_); }

    Outcome Connect(bool readWrite, bool verify, std::string& reason, int& code);
    std::optional<Value> FileRead(const std::string& key);
    int ApplyInOneTransaction(Waiting::iterator first, Waiting::iterator last);
    StoreTrouble Classify(int rc) const;
    void Fail(const std::string& what, int rc);

    std::string path_;
    Settings settings_;
    std::unique_ptr<Connection> conn_;
    FileReader fileReader_{*this};
};

}  // namespace twinpath
