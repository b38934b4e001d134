#include "app/CommandLine.h"

#include <cerrno>
#include <cctype>
#include <cmath>
#include <cstdlib>
#include <functional>
#include <map>

namespace twinpath {

const char* UsageText() {
    return "usage: twinpath [--size WxH] [--fullscreen] [--data-dir DIR] [--seed N] [--mute] [--lang CODE]\n"
           "                [--headless] [--frames N] [--fps F]\n"
           "                [--start-scene NAME] [--mode difficulty|challenge|relax] [--challenge-diff 0|1]\n"
           "                [--level N] [--modern] [--style 0-4]\n"
           "                [--script FILE] [--demo] [--screenshot FILE.png] [--dump FILE.json] [--log FILE]\n"
           "\n"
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

bool ValidLang(const std::string& s) {
    if (s.empty() || s.size() > 16) return false;
    for (char c : s)
        if (!(std::isalnum(static_cast<unsigned char>(c)) || c == '_' || c == '-')) return false;
    return true;
}

}  // namespace

ParseResult ParseCommandLine(int argc, const char* const* argv) {
    ParseResult r;
    Options& o = r.options;
    using Flag = std::function<bool()>;
    using Valued = std::function<bool(const std::string&)>;
    const std::map<std::string, Flag> flags = {
        {"--fullscreen", [&] { return o.fullscreen = true; }},
        {"--mute", [&] { return o.mute = true; }},
        {"--headless", [&] { return o.headless = true; }},
        {"--modern", [&] { return o.modern = true; }},
        {"--demo", [&] { return o.demo = true; }},
        {"--help", [&] { return o.help = true; }},
        {"-h", [&] { return o.help = true; }},
    };
    const std::map<std::string, Valued> valued = {
        {"--size", [&](const std::string& v) { return ParseSize(v, o.width, o.height); }},
        {"--data-dir", [&](const std::string& v) { o.dataDir = v; return !v.empty(); }},
        {"--seed",
         [&](const std::string& v) {
             long n;
             if (!ParseInt(v, 0, 4294967295L, n)) return false;
             o.seed = static_cast<std::uint32_t>(n);
             return true;
         }},
        {"--lang", [&](const std::string& v) { o.lang = v; return ValidLang(v); }},
        {"--frames",
         [&](const std::string& v) {
             long n;
             if (!ParseInt(v, 1, 100000000L, n)) return false;
             o.frames = static_cast<int>(n);
             return true;
         }},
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
        {"--challenge-diff",
         [&](const std::string& v) {
             long n;
             if (!ParseInt(v, 0, 1, n)) return false;
             o.challengeDiff = static_cast<int>(n);
             return true;
         }},
        {"--level",
         [&](const std::string& v) {
             long n;
             if (!ParseInt(v, -1, 9999, n)) return false;
             o.level = static_cast<int>(n);
             return true;
         }},
        {"--style",
         [&](const std::string& v) {
             long n;
             if (!ParseInt(v, 0, 4, n)) return false;
             o.style = static_cast<int>(n);
             return true;
         }},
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
        if (i + 1 >= argc) {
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
