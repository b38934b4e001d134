#include "platform/sdl/SdlSystem.h"

#include <SDL.h>

#include <cstdlib>

namespace twinpath {

std::string UserDataDir() {
    char* p = SDL_GetPrefPath("TwinPath", "TwinPath");
    if (!p) return {};
    std::string dir = p;
    SDL_free(p);
    return dir;
}

std::string SystemLanguage() {
    if (SDL_Locale* locales = SDL_GetPreferredLocales()) {
        std::string lang = locales[0].language ? locales[0].language : "";
        SDL_free(locales);
        if (!lang.empty()) return lang;
    }
    // SDL found nothing: fall back on the POSIX locale variables.
    for (const char* var : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
        const char* v = std::getenv(var);
        if (v && *v && std::string(v) != "C" && std::string(v) != "POSIX") return std::string(v).substr(0, 2);
    }
    return "en";
}

}  // namespace twinpath
