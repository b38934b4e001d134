#pragma once

#include <functional>
#include <vector>

namespace twinpath {

// A list of listeners that the scene may fill; the ad handlers invoke it on
// the main thread.
class AdEventHook {
public:
    void AddListener(std::function<void()> listener) { listeners_.push_back(std::move(listener)); }
    void Invoke() const {
        for (const auto& l : listeners_) l();
    }

private:
    std::vector<std::function<void()>> listeners_;
};

}  // namespace twinpath
