#pragma once

#include <string>

namespace twinpath {

// The user's data directory for the game (created if missing); empty when
// the platform offers none.
std::string UserDataDir();
// The user's preferred language as an ISO code, with the region when the
// platform gives one ("en", "en-GB", "zh-CN", "zh-TW", ...).
std::string SystemLanguage();

}  // namespace twinpath
