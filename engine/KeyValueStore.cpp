/*
 * Supplies the typed reads, the builders of a StoreChange and the in-memory store. A builder call
 * only queues a step and returns the change for chaining; values are read and written when Commit
 * runs the steps against a view. That delay lets a step work from what the store holds at that
 * moment.
 */
#include "engine/KeyValueStore.h"

#include <climits>

#include "engine/MapView.h"

namespace twinpath {

namespace {

// get_if gives null when the variant holds another type, so an int read through GetFloat yields
// the default and is not converted.
template <typename T>
T ReadAs(StoreReader& reader, const std::string& key, const T& def) {
    const std::optional<StoreValue> value = reader.Read(key);
    if (!value) return def;
    if (const T* v = std::get_if<T>(&*value)) return *v;
    return def;
}

}  // namespace

int StoreReader::GetInt(const std::string& key, int def) { return ReadAs(*this, key, def); }
float StoreReader::GetFloat(const std::string& key, float def) { return ReadAs(*this, key, def); }
std::string StoreReader::GetString(const std::string& key, const std::string& def) {
    return ReadAs(*this, key, def);
}

StoreChange& StoreChange::Set(const std::string& key, const StoreValue& value) {
    steps.push_back([key, value](StoreView& view) { view.Write(key, value); });
    return *this;
}

// A missing key counts as 0 here, so a value of 0 or less writes nothing for it.
StoreChange& StoreChange::AtLeast(const std::string& key, int value) {
    steps.push_back([key, value](StoreView& view) {
        if (view.GetInt(key) < value) view.SetInt(key, value);
    });
    return *this;
}

StoreChange& StoreChange::Add(const std::string& key, int amount) {
    steps.push_back([key, amount](StoreView& view) {
        // Summed in long long because int overflow is undefined: 2147483647 + 1 becomes 2147483648
        // and is clamped back to 2147483647.
        const long long sum = static_cast<long long>(view.GetInt(key)) + amount;
        view.SetInt(key, static_cast<int>(sum > INT_MAX ? INT_MAX : sum < INT_MIN ? INT_MIN : sum));
    });
    return *this;
}

StoreChange& StoreChange::Then(Step step) {
    steps.push_back(std::move(step));
    return *this;
}

std::optional<StoreValue> MemoryStore::Read(const std::string& key) {
    auto it = values_.find(key);
    if (it == values_.end()) return std::nullopt;
    return it->second;
}

void MemoryStore::Commit(StoreChange change) {
    MapView view(values_);
    for (const auto& step : change.steps) step(view);
    // Memory has nothing to wait for, so the callback runs before Commit returns.
    if (change.onStored) change.onStored();
}

const char* StoreTroubleText(StoreTrouble trouble) {
    switch (trouble) {
        case StoreTrouble::None: return "";
        case StoreTrouble::Locked: return "Another program holds the saved game; progress is saved when it lets go.";
        case StoreTrouble::Full: return "Storage is full: progress is saved once there is space.";
        case StoreTrouble::ReadOnly: return "Storage is read-only: progress cannot be saved.";
        case StoreTrouble::Failing: return "Storage reports errors: progress is saved when it recovers.";
    }
    return "";
}

}  // namespace twinpath
