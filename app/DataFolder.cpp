#include "app/DataFolder.h"

#include <filesystem>
#include <system_error>

#include "ads/AdConfig.h"
#include "engine/Log.h"

namespace twinpath {

namespace fs = std::filesystem;

void MoveOldStore(const std::string& oldDir, const std::string& newDir, Log& log) {
    std::error_code ec;
    const fs::path from(oldDir), to(newDir);
    if (!fs::exists(from / StoreFileName, ec) || fs::exists(to / StoreFileName, ec)) return;
    const std::string store = StoreFileName;
    // The write-ahead log before the store: a store that arrives without
    // its log would lose the changes held there.
    for (const std::string& name : {store + "-wal", store + "-shm", std::string(ads::AdConfig::FileName), store}) {
        const fs::path source = from / name, target = to / name;
        if (!fs::exists(source, ec) || fs::exists(target, ec)) continue;
        fs::rename(source, target, ec);
        if (ec) {
            log.Warn("Cannot move \"" + source.string() + "\" to \"" + target.string() + "\": " + ec.message());
            return;
        }
    }
    log.Write("Moved the settings store from \"" + from.string() + "\" to \"" + to.string() + "\"");
    fs::remove(from, ec);  // only when empty; anything left there stays
}

}  // namespace twinpath
