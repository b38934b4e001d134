#pragma once

#include <memory>
#include <string>

#include "engine/KeyValueStore.h"
#include "engine/Log.h"

struct sqlite3;
struct sqlite3_stmt;

namespace twinpath {

// KeyValueStore kept in one SQLite file. Damaged files are moved aside and
// replaced by an empty store; errors after opening are logged, never thrown.
// Not thread-safe: the prepared statements are shared by every call.
class SqliteStore : public KeyValueStore {
public:
    // Never returns null. Falls back to a MemoryStore (after logging one line)
    // when no usable file can be had at `filePath`.
    static std::unique_ptr<KeyValueStore> Open(const std::string& filePath, Log& log);

    ~SqliteStore() override;
    SqliteStore(const SqliteStore&) = delete;
    SqliteStore& operator=(const SqliteStore&) = delete;

    int GetInt(const std::string& key, int def = 0) override;
    float GetFloat(const std::string& key, float def = 0.0f) override;
    std::string GetString(const std::string& key, const std::string& def = "") override;

    void SetInt(const std::string& key, int value) override;
    void SetFloat(const std::string& key, float value) override;
    void SetString(const std::string& key, const std::string& value) override;

    std::map<std::string, Value> All() override;
    void Flush() override;
    void Close() override;

private:
    enum class Outcome { Ready, Damaged, Unavailable };

    SqliteStore(std::string path, Log& log);

    Outcome Connect(std::string& reason);
    void Disconnect();
    bool Find(const std::string& key, Value& out);
    void Put(const std::string& key, const Value& value);
    void Fail(const std::string& what, int rc);

    std::string path_;
    Log& log_;
    sqlite3* db_ = nullptr;
    sqlite3_stmt* get_ = nullptr;
    sqlite3_stmt* set_ = nullptr;
    sqlite3_stmt* all_ = nullptr;
    int errorsLogged_ = 0;
    bool closed_ = false;
};

}  // namespace twinpath
