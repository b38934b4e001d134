#pragma once

#include <string>

namespace twinpath {

// The user's data directory for the game (created if missing); empty when
// the platform offers none.
std::string UserDataDir();
// Two-letter code of the user's preferred language ("en", "zh", ...).
std::string SystemLanguage();

}  // namespace twinpath
