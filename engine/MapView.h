#pragma once

#include <map>
#include <optional>
#include <string>

#include "engine/KeyValueStore.h"

namespace twinpath {

// Applies a change straight onto a map: the memory store's commits, a
// record changed whole, and the reads that must see changes still waiting.
class MapView : public StoreView {
public:
    explicit MapView(std::map<std::string, StoreValue>& values) : values_(values) {}
    std::optional<StoreValue> Read(const std::string& key) override {
        auto it = values_.find(key);
        if (it == values_.end()) return std::nullopt;
        return it->second;
    }
    void Write(const std::string& key, const StoreValue& value) override { values_[key] = value; }

private:
    std::map<std::string, StoreValue>& values_;
};

}  // namespace twinpath
