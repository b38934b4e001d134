#pragma once

#include <optional>
#include <string>

namespace twinpath {

// Where the browser store keeps its text: named strings that survive the
// page (window.localStorage in the browser, a map in the tests). One Write
// replaces one name's text whole or not at all.
class StorageSlot {
public:
    enum class Status {
        Ok,
        Full,    // the origin's quota is used up
        Failed,  // storage is switched off or reports an error
    };

    virtual ~StorageSlot() = default;

    // The text under `name` in `text`, or nothing when none is stored.
    virtual Status Read(const std::string& name, std::optional<std::string>& text) = 0;
    virtual Status Write(const std::string& name, const std::string& text) = 0;

    // False while nobody else (another tab) can have written since the last
    // call, so what was read before still holds. True when unsure.
    virtual bool ChangedElsewhere() { return true; }

    // For log lines: what the text lives in.
    virtual std::string Describe() const = 0;
};

}  // namespace twinpath
