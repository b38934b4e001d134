#pragma once

#include <cstddef>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <variant>
#include <vector>

namespace twinpath {

using StoreValue = std::variant<int, float, std::string>;

// Typed reads over something that holds store entries. A missing key, or a
// key stored with another type, reads as the default.
class StoreReader {
public:
    virtual ~StoreReader() = default;
    virtual std::optional<StoreValue> Read(const std::string& key) = 0;

    int GetInt(const std::string& key, int def = 0);
    float GetFloat(const std::string& key, float def = 0.0f);
    std::string GetString(const std::string& key, const std::string& def = "");
};

// What one change sees while it is applied: the entries as they are at that
// moment (in the file, inside the change's transaction), and its own writes.
class StoreView : public StoreReader {
public:
    virtual void Write(const std::string& key, const StoreValue& value) = 0;
    void SetInt(const std::string& key, int value) { Write(key, value); }
    void SetFloat(const std::string& key, float value) { Write(key, value); }
    void SetString(const std::string& key, const std::string& value) { Write(key, value); }
};

// One logical change (a win, the menu's settings): stored whole or not at
// all. Its steps read what the store holds when it commits, so a change made
// by another instance meanwhile is merged, not overwritten. A change that
// meets a lock or a full disk is applied again later: steps must depend on
// nothing but the view and what they captured.
struct StoreChange {
    using Step = std::function<void(StoreView&)>;

    // For the lines that say what was not saved ("the win of level 12").
    std::string what;
    std::vector<Step> steps;
    // Runs once, when the change is durable.
    std::function<void()> onStored;

    StoreChange() = default;
    explicit StoreChange(std::string description) : what(std::move(description)) {}

    StoreChange& Set(const std::string& key, const StoreValue& value);
    // Keeps the larger of the stored integer and `value`.
    StoreChange& AtLeast(const std::string& key, int value);
    // Adds to the stored integer, stopping at the integer's limits.
    StoreChange& Add(const std::string& key, int amount);
    StoreChange& Then(Step step);
};

// What keeps the store from saving right now.
enum class StoreTrouble {
    None,
    Locked,    // another program holds the file
    Full,      // no space left
    ReadOnly,  // the file or its folder cannot be written
    Failing,   // the disk reports errors
};

// The persistent settings store the game keeps its choices and records in.
class KeyValueStore : public StoreReader {
public:
    using Value = StoreValue;

    // Each set is a change of its own.
    void SetInt(const std::string& key, int value) { Commit(StoreChange(key).Set(key, value)); }
    void SetFloat(const std::string& key, float value) { Commit(StoreChange(key).Set(key, value)); }
    void SetString(const std::string& key, const std::string& value) { Commit(StoreChange(key).Set(key, value)); }

    // Stores the change now if the store can take it at once; otherwise it
    // waits, in order, and reads see it meanwhile.
    virtual void Commit(StoreChange change) = 0;

    // Every entry, waiting changes included, for state dumps.
    virtual std::map<std::string, Value> All() = 0;

    // Once a frame: waiting changes are tried again when their time comes.
    // Costs nothing while nothing waits.
    virtual void Service() {}
    // A quiet moment (a scene change, the app leaving the screen): folds what
    // was written into the store's main file, so its side file stays small
    // and nothing depends on it surviving. Changes are durable without it.
    virtual void Flush() {}
    // The app is ending: a last try, for at most `seconds`, at what waits.
    // False (after one line saying what was not saved) when something was
    // not stored, this call or earlier.
    virtual bool FinishWrites(double /*seconds*/) { return true; }
    // Lets go of the file after a last try. Reads after this give the
    // defaults; changes are dropped with a log line.
    virtual void Close() {}

    virtual StoreTrouble trouble() const { return StoreTrouble::None; }
    virtual std::size_t waitingChanges() const { return 0; }
};

// A store that lives in memory only (tests, and the fallback when no file
// can be opened at all).
class MemoryStore : public KeyValueStore {
public:
    std::optional<Value> Read(const std::string& key) override;
    void Commit(StoreChange change) override;
    std::map<std::string, Value> All() override { return values_; }

private:
    std::map<std::string, Value> values_;
};

// One-line text for a trouble, for the log and the player.
const char* StoreTroubleText(StoreTrouble trouble);

}  // namespace twinpath
