#pragma once

#include <map>
#include <string>
#include <variant>

namespace twinpath {

// The persistent settings store the game keeps its choices and records in.
// A missing key, or a key stored with another type, reads as the default.
class KeyValueStore {
public:
    using Value = std::variant<int, float, std::string>;

    virtual ~KeyValueStore() = default;

    virtual int GetInt(const std::string& key, int def = 0) = 0;
    virtual float GetFloat(const std::string& key, float def = 0.0f) = 0;
    virtual std::string GetString(const std::string& key, const std::string& def = "") = 0;

    // Every set is durable when it returns.
    virtual void SetInt(const std::string& key, int value) = 0;
    virtual void SetFloat(const std::string& key, float value) = 0;
    virtual void SetString(const std::string& key, const std::string& value) = 0;

    // Every stored entry, for state dumps.
    virtual std::map<std::string, Value> All() = 0;

    // Before the app may be stopped without notice (it went to the
    // background): folds what was written into the store's main file, so
    // nothing depends on a side file surviving. Sets are durable without it.
    virtual void Flush() {}
    // The app is ending: the store lets go of its file. Reads after this
    // give the defaults; writes are dropped with a log line.
    virtual void Close() {}
};

// A store that lives in memory only (tests, and the fallback when no file
// can be opened at all).
class MemoryStore : public KeyValueStore {
public:
    int GetInt(const std::string& key, int def = 0) override;
    float GetFloat(const std::string& key, float def = 0.0f) override;
    std::string GetString(const std::string& key, const std::string& def = "") override;
    void SetInt(const std::string& key, int value) override { values_[key] = value; }
    void SetFloat(const std::string& key, float value) override { values_[key] = value; }
    void SetString(const std::string& key, const std::string& value) override { values_[key] = value; }
    std::map<std::string, Value> All() override { return values_; }

private:
    std::map<std::string, Value> values_;
};

}  // namespace twinpath
