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
    // With the region when there is one ("zh-TW"): Chinese needs it to say
    // simplified or traditional.
    if (SDL_Locale* locales = SDL_GetPreferredLocales()) {
        std::string lang = locales[0].language ? locales[0].language : "";
        if (!lang.empty() && locales[0].country && *locales[0].country) lang += std::string("-") + locales[0].country;
        SDL_free(locales);
        if (!lang.empty()) return lang;
    }
    // SDL found nothing: fall back on the POSIX locale variables
    // ("zh_TW.UTF-8" gives "zh-TW").
    for (const char* var : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
        const char* v = std::getenv(var);
        if (!v || !*v || std::string(v) == "C" || std::string(v) == "POSIX") continue;
        std::string code;
        for (const char* c = v; *c && *c != '.' && *c != '@' && code.size() < 16; ++c) code += *c == '_' ? '-' : *c;
        if (!code.empty()) return code;
    }
    return "en";
}

}  // namespace twinpath
