#pragma once

#include <memory>

#include "engine/KeyValueStore.h"

namespace twinpath {

class Log;

// The store of a page: the browser's own storage behind the store's
// interface, so progress outlives a reload and a closed tab.
std::unique_ptr<KeyValueStore> OpenBrowserStore(Log& log);

}  // namespace twinpath
