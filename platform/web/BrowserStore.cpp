#include "platform/web/BrowserStore.h"

#include "engine/Log.h"

namespace twinpath {

// Kept in memory only for now: the page's storage takes its place.
std::unique_ptr<KeyValueStore> OpenBrowserStore(Log& log) {
    log.Write("Settings and records are kept for this page's life only");
    return std::make_unique<MemoryStore>();
}

}  // namespace twinpath
