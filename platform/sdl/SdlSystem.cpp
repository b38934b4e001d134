#include "platform/sdl/SdlSystem.h"

#include <SDL.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>

namespace twinpath {

namespace {
constexpr const char* GameFolder = "TwinPath";
}

std::string UserDataDir(std::string& why) {
#if defined(__linux__) && !defined(__ANDROID__)
    // The XDG rules, checked here: SDL takes an empty or relative
    // XDG_DATA_HOME as it stands (the data would land in "/TwinPath/" or
    // below the current folder) and, without HOME, gives no reason.
    const char* xdg = std::getenv("XDG_DATA_HOME");
    const char* home = std::getenv("HOME");
    std::filesystem::path base;
    if (xdg && xdg[0] == '/') {
        base = xdg;
    } else if (home && home[0] == '/') {
        base = std::filesystem::path(home) / ".local" / "share";
    } else {
        why = !home || !*home ? "HOME is not set" : "HOME is not an absolute path";
        return {};
    }
    const std::filesystem::path dir = base / GameFolder;
    std::error_code ec;
    std::filesystem::create_directories(dir, ec);
    if (ec || !std::filesystem::is_directory(dir, ec)) {
        why = "cannot create \"" + dir.string() + "\": " + (ec ? ec.message() : std::string("Not a directory"));
        return {};
    }
    return dir.string() + "/";
#else
    // No organisation folder: the game's folder sits directly in the
    // platform's data folder.
    char* p = SDL_GetPrefPath("", GameFolder);
    if (!p) {
        why = SDL_GetError();
        return {};
    }
    std::string dir = p;
    SDL_free(p);
    return dir;
#endif
}

std::string OldNestedDataDir(const std::string& userDataDir) {
    return (std::filesystem::path(userDataDir) / GameFolder).string();
}

namespace {
bool videoHeldByCheck = false;
}  // namespace

void ReleaseDisplayCheck() {
    if (!videoHeldByCheck) return;
    videoHeldByCheck = false;
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

std::string NoDisplayReason() {
    const char* chosen = std::getenv("SDL_VIDEODRIVER");
    if (chosen && *chosen) return {};
    std::string tried;
    for (int i = 0; i < SDL_GetNumVideoDrivers(); ++i) {
        const char* name = SDL_GetVideoDriver(i);
        // These draw into memory only; SDL falls back on them silently.
        if (!std::strcmp(name, "offscreen") || !std::strcmp(name, "dummy") || !std::strcmp(name, "evdev")) continue;
        // Without a runtime folder there is no compositor socket to find, and
        // the attempt prints a complaint of its own.
        if (!std::strcmp(name, "wayland") && !std::getenv("WAYLAND_DISPLAY") && !std::getenv("XDG_RUNTIME_DIR"))
            continue;
        // The driver that works stays up for the window: starting it twice
        // costs a second connection to the display.
        SDL_SetHint(SDL_HINT_VIDEODRIVER, name);
        if (SDL_InitSubSystem(SDL_INIT_VIDEO) == 0) {
            videoHeldByCheck = true;
            return {};
        }
        tried += tried.empty() ? name : std::string(", ") + name;
    }
    SDL_ResetHint(SDL_HINT_VIDEODRIVER);
    return "no display to open a window on" + (tried.empty() ? std::string() : " (tried " + tried + ")") +
           "; use --headless to run without one, or SDL_VIDEODRIVER=offscreen to draw off screen";
}

namespace {
// Seconds since the process started, or -1 where the system does not say.
double ProcessAge() {
#if defined(__linux__)
    // Field 22 of /proc/self/stat: the start in clock ticks since boot; the
    // command name before it may hold spaces, so fields count from its ')'.
    std::ifstream in("/proc/self/stat");
    std::string stat((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    const std::size_t close = stat.rfind(')');
    if (close == std::string::npos) return -1;
    std::istringstream fields(stat.substr(close + 1));
    std::string field;
    unsigned long long startTicks = 0;
    for (int i = 3; i <= 22 && fields >> field; ++i)
        if (i == 22) startTicks = std::strtoull(field.c_str(), nullptr, 10);
    timespec now{};
    const long ticksPerSecond = sysconf(_SC_CLK_TCK);
    if (!startTicks || ticksPerSecond <= 0 || clock_gettime(CLOCK_BOOTTIME, &now) != 0) return -1;
    return static_cast<double>(now.tv_sec) + now.tv_nsec * 1e-9 - static_cast<double>(startTicks) / ticksPerSecond;
#else
    return -1;
#endif
}
}  // namespace

std::string FirstFrameLine(const std::string& what) {
    timespec wall{};
    clock_gettime(CLOCK_REALTIME, &wall);
    char moment[64];
    std::snprintf(moment, sizeof moment, "%lld.%06ld", static_cast<long long>(wall.tv_sec), wall.tv_nsec / 1000);
    const double age = ProcessAge();
    const std::string after = age >= 0 ? std::to_string(static_cast<long>(age * 1000 + 0.5)) + " ms after the start"
                                       : std::string("at");
    return what + " " + after + " (wall clock " + moment + " s)";
}

void LeaveSignalsToTheGame() { SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1"); }

bool KeepSessionBusFromStarting() {
#if !defined(_WIN32) && !defined(__APPLE__) && !defined(__ANDROID__)
    const char* address = std::getenv("DBUS_SESSION_BUS_ADDRESS");
    if (address && *address) return false;
    if (const char* runtime = std::getenv("XDG_RUNTIME_DIR"); runtime && *runtime) {
        struct stat bus{};
        const std::string socket = std::string(runtime) + "/bus";
        if (::stat(socket.c_str(), &bus) == 0 && S_ISSOCK(bus.st_mode) && bus.st_uid == ::getuid()) return false;
    }
    // An address of no known kind: every connection fails at once, and the
    // autolaunch that an unset address means never runs.
    return ::setenv("DBUS_SESSION_BUS_ADDRESS", "disabled:", 1) == 0;
#else
    return false;
#endif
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
