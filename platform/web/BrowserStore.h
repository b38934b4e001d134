#pragma once

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>

#include "engine/Log.h"
#include "engine/MapView.h"
#include "engine/QueuedStore.h"
#include "platform/web/StorageSlot.h"

namespace twinpath {

// The game's store in the page's storage (localStorage: synchronous like the
// store's calls from the frame, one setItem replaced whole, kept across
// reloads and closed tabs, and a few kilobytes are far below its quota).
// Everything lives in one record under one name: a version, a checksum and
// the entries, written with one call, so a closed tab or a crash leaves the
// old record or the new one. Each change reads the record as it is at that moment (another tab may
// have written it), applies its steps and writes it back: one change, one
// write. A change the storage refuses (quota) waits in memory, in order, and
// is tried again from Service(); reads see it meanwhile. A record that fails
// its checks is kept under another name, with one line, and the store starts
// from the defaults. Errors are logged, never thrown. Not thread-safe.
class BrowserStore : public QueuedStore {
public:
    struct Settings {
        // The name the record is kept under.
        std::string name = "twinpath.store";
        // Seconds on a steady clock, for the retry times; empty for the
        // system's monotonic clock.
        std::function<double()> clock;
    };

    // Never returns null. Falls back to a MemoryStore (after one line) when
    // the slot cannot be read at all, or a damaged record cannot be kept.
    static std::unique_ptr<KeyValueStore> Open(std::unique_ptr<StorageSlot> slot, Log& log, Settings settings);

    ~BrowserStore() override;
    BrowserStore(const BrowserStore&) = delete;
    BrowserStore& operator=(const BrowserStore&) = delete;

    void Flush() override;
    bool FinishWrites(double seconds) override;
    void Close() override;

    // The record's text for `entries`, and back. Decode gives nothing for a
    // text that is not a whole record of this version (`why` says what).
    static std::string Encode(const Entries& entries);
    static std::optional<Entries> Decode(const std::string& text, std::string& why);

    static constexpr int kVersion = 1;

private:
    BrowserStore(std::unique_ptr<StorageSlot> slot, Log& log, Settings settings);

    Attempt Store(Waiting::iterator first, Waiting::iterator last) override;
    StoreReader& Stored() override;
    Entries AllStored() override { return Current(); }
    std::string Where() const override;

    // Reads the stored record into stored_; false when the slot cannot be
    // read or the record is damaged now (`damaged` tells which).
    bool Load(bool& damaged, std::string& why);
    // Keeps the damaged record under a free name beside the store's.
    bool MoveAside(std::string& aside, std::string& error);
    // The record as it is now, read again when another tab wrote it.
    const Entries& Current();

    std::unique_ptr<StorageSlot> slot_;
    Settings settings_;
    Entries stored_;
    MapView storedView_{stored_};
    bool storedKnown_ = false;
    // The last damaged record found, why, and the copy kept of it.
    std::string damage_;
    std::string damagedText_;
    std::string keptText_;
    std::string keptName_;
    std::string keptLogged_;
};

// The store of the web build, in the page's localStorage.
std::unique_ptr<KeyValueStore> OpenBrowserStore(Log& log);

}  // namespace twinpath
