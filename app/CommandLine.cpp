#include "app/CommandLine.h"

#include <algorithm>
#include <cerrno>
#include <cctype>
#include <cmath>
#include <cstdlib>
#include <functional>
#include <map>
#include <string_view>

namespace twinpath {

const char* UsageText() {
    return "usage: twinpath [--size WxH] [--fullscreen] [--data-dir DIR] [--seed N] [--mute] [--lang LANG]\n"
           "                [--headless] [--frames N] [--fps F]\n"
           "                [--start-scene NAME] [--mode difficulty|challenge|relax] [--challenge-diff 0|1]\n"
           "                [--level N] [--modern] [--style 0-4]\n"
           "                [--script FILE] [--demo] [--screenshot FILE.png] [--dump FILE.json] [--log FILE] [--version]\n"
           "\n"
           "  --lang LANG     a language name as the platform gives it (ChineseSimplified, English, ...)\n"
           "                  or an ISO code (zh, zh-CN, en)\n"
           "  --headless      no window: fixed frame time 1/F, stops after N frames (default 600)\n"
           "  --start-scene   one of Start, Menu, Level, MainGame, MainGameR\n"
           "  --script FILE   timed input, one event a line: <seconds> tap|press|key|pointer|wheel|background|foreground ...\n"
           "  --demo          the game plays itself\n";
}

namespace {

bool ParseInt(const std::string& s, long lo, long hi, long& out) {
    if (s.empty()) return false;
    char* end = nullptr;
    errno = 0;
    long v = std::strtol(s.c_str(), &end, 10);
    if (errno || *end != '\0' || v < lo || v > hi) return false;
    out = v;
    return true;
}

bool ParseFloat(const std::string& s, float lo, float hi, float& out) {
    if (s.empty()) return false;
    char* end = nullptr;
    errno = 0;
    float v = std::strtof(s.c_str(), &end);
    if (errno || *end != '\0' || !std::isfinite(v) || v < lo || v > hi) return false;
    out = v;
    return true;
}

bool ParseSize(const std::string& s, int& w, int& h) {
    const size_t x = s.find('x');
    if (x == std::string::npos) return false;
    long a, b;
    if (!ParseInt(s.substr(0, x), 16, 16384, a) || !ParseInt(s.substr(x + 1), 16, 16384, b)) return false;
    w = static_cast<int>(a);
    h = static_cast<int>(b);
    return true;
}

bool AllLetters(std::string_view s) {
    return !s.empty() &&
           std::all_of(s.begin(), s.end(), [](char c) { return std::isalpha(static_cast<unsigned char>(c)); });
}

bool AllLettersOrDigits(std::string_view s) {
    return std::all_of(s.begin(), s.end(), [](char c) { return std::isalnum(static_cast<unsigned char>(c)); });
}

// A language as the platform names it ("ChineseSimplified", "English") or an
// ISO code, bare or with up to two subtags for script and region ("zh",
// "zh-CN", "zh_TW", "zh-Hans-CN").
bool ValidLang(const std::string& s) {
    constexpr std::size_t MaxNameLength = 40;
    if (s.size() > MaxNameLength) return false;
    if (AllLetters(s)) return true;
    std::string_view rest = s;
    const std::size_t first = rest.find_first_of("-_");
    if (first == std::string_view::npos) return false;
    const std::string_view language = rest.substr(0, first);
    if (language.size() < 2 || language.size() > 3 || !AllLetters(language)) return false;
    rest.remove_prefix(first + 1);
    for (int subtags = 1; subtags <= 2; ++subtags) {
        const std::size_t sep = rest.find_first_of("-_");
        const std::string_view subtag = rest.substr(0, sep);
        if (subtag.size() < 2 || subtag.size() > 8 || !AllLettersOrDigits(subtag)) return false;
        if (sep == std::string_view::npos) return true;
        rest.remove_prefix(sep + 1);
    }
    return false;
}

using Valued = std::function<bool(const std::string&)>;

template <typename T>
struct IntegerOf {
    using type = T;
};
template <typename T>
struct IntegerOf<std::optional<T>> {
    using type = T;
};

// An option that takes a decimal integer from lo to hi into `target` (an
// integer or an optional one).
template <typename Target>
Valued IntegerInto(long lo, long hi, Target& target) {
    return [lo, hi, &target](const std::string& v) {
        long n;
        if (!ParseInt(v, lo, hi, n)) return false;
        target = static_cast<typename IntegerOf<Target>::type>(n);
        return true;
    };
}

}  // namespace

ParseResult ParseCommandLine(int argc, const char* const* argv) {
    ParseResult r;
    Options& o = r.options;
    using Flag = std::function<bool()>;
    const std::map<std::string, Flag> flags = {
        {"--fullscreen", [&] { return o.fullscreen = true; }},
        {"--mute", [&] { return o.mute = true; }},
        {"--headless", [&] { return o.headless = true; }},
        {"--modern", [&] { return o.modern = true; }},
        {"--demo", [&] { return o.demo = true; }},
        {"--help", [&] { return o.help = true; }},
        {"-h", [&] { return o.help = true; }},
        {"--version", [&] { return o.version = true; }},
    };
    const std::map<std::string, Valued> valued = {
        {"--size", [&](const std::string& v) { return ParseSize(v, o.width, o.height); }},
        {"--data-dir", [&](const std::string& v) { o.dataDir = v; return !v.empty(); }},
        {"--seed", IntegerInto(0, 4294967295L, o.seed)},
        {"--lang", [&](const std::string& v) { o.lang = v; return ValidLang(v); }},
        {"--frames", IntegerInto(1, 100000000L, o.frames)},
        {"--fps", [&](const std::string& v) { return ParseFloat(v, 1.0f, 1000.0f, o.fps); }},
        {"--start-scene", [&](const std::string& v) { o.startScene = v; return !v.empty(); }},
        {"--mode",
         [&](const std::string& v) {
             static const std::map<std::string, int> modes = {{"difficulty", 0}, {"challenge", 1}, {"relax", 2}};
             auto it = modes.find(v);
             if (it == modes.end()) return false;
             o.mode = it->second;
             return true;
         }},
        {"--challenge-diff", IntegerInto(0, 1, o.challengeDiff)},
        {"--level", IntegerInto(-1, 9999, o.level)},
        {"--style", IntegerInto(0, 4, o.style)},
        {"--script", [&](const std::string& v) { o.script = v; return !v.empty(); }},
        {"--screenshot", [&](const std::string& v) { o.screenshot = v; return !v.empty(); }},
        {"--dump", [&](const std::string& v) { o.dump = v; return !v.empty(); }},
        {"--log", [&](const std::string& v) { o.logFile = v; return !v.empty(); }},
    };

    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (auto f = flags.find(arg); f != flags.end()) {
            f->second();
            continue;
        }
        auto v = valued.find(arg);
        if (v == valued.end()) {
            r.error = "twinpath: unknown argument '" + arg + "' (try --help)";
            return r;
        }
        // An option name where the value should be means the value is missing;
        // "--lang --headless" must not set the language to "--headless".
        const bool valueMissing = i + 1 >= argc || std::string_view(argv[i + 1]).rfind("--", 0) == 0 ||
                                  flags.count(argv[i + 1]) > 0 || valued.count(argv[i + 1]) > 0;
        if (valueMissing) {
            r.error = "twinpath: " + arg + " needs a value (try --help)";
            return r;
        }
        const std::string value = argv[++i];
        if (!v->second(value)) {
            r.error = "twinpath: bad value '" + value + "' for " + arg + " (try --help)";
            return r;
        }
    }
    if (o.modern && o.mode && *o.mode != 0) {
        r.error = "twinpath: --modern goes with --mode difficulty only";
        return r;
    }
    if (o.mode && *o.mode == 0 && o.level && (*o.level < 0 || *o.level > 3)) {
        r.error = "twinpath: --level must be 0-3 in the difficulty mode";
        return r;
    }
    return r;
}

}  // namespace twinpath
