/*
 * Turns the argument list into Options, or into one error line for the first thing that is wrong.
 * ParseCommandLine looks each argument up in two tables, one of plain flags and one of options
 * with a value, whose entries write straight into the result. The small parsers above it check the
 * form and range of a single value. Rules that join several options, such as the level range of a
 * mode, wait until the whole line is read, so the order of options does not matter.
 */
#include "app/CommandLine.h"

#include <algorithm>
#include <cerrno>
#include <cctype>
#include <cmath>
#include <cstdlib>
#include <functional>
#include <limits>
#include <map>
#include <string_view>

#include "board/LevelValues.h"
#include "engine/Log.h"
#include "state/GameNames.h"

namespace twinpath {

#ifndef TWINPATH_VERSION
// Has to be a string literal, as VersionText appends it to a std::string.
#define TWINPATH_VERSION "0.1.0"
#endif

// The ranges and level counts here are typed by hand. The checks have their own numbers, in the
// option table, in ParseSize and in the layout tables, so a changed limit must be changed here as
// well.
const char* UsageText() {
    return "usage: twinpath [--size WxH] [--dpi N] [--fullscreen] [--gles] [--data-dir DIR] [--seed N] [--mute]\n"
           "                [--date YYYY-MM-DD] [--lang LANG] [--headless] [--frames N] [--fps F]\n"
           "                [--start-scene NAME] [--mode difficulty|challenge|relax] [--challenge-diff 0|1]\n"
           "                [--level N] [--modern] [--style 0-4] [--baked-glyphs DIR]\n"
           "                [--script FILE] [--demo] [--screenshot FILE.png] [--dump FILE.json] [--log FILE|-]\n"
           "                [--version] [--help]\n"
           "\n"
           "Window and data\n"
           "  --size WxH        window size in pixels, 16 to 16384 each (default 540x960, a phone upright)\n"
           "  --dpi N           40 to 1000: the screen's dots per inch, to try a phone's density on a desktop\n"
           "                    (default: what the display reports, else 160)\n"
           "  --fullscreen      fill the screen\n"
           "  --gles            draw with OpenGL ES 3.0, as on phones (default: OpenGL 3.3 core, or ES\n"
           "                    when that cannot be had; TWINPATH_GL=es in the environment does the same)\n"
           "  --baked-glyphs DIR  draw texts from the glyphs baked into DIR (build/glyphs), as the web\n"
           "                    build does, in place of the fonts\n"
           "  --data-dir DIR    where the settings store, the log and ads.cfg live, made when missing\n"
           "                    (default: the platform's data folder, ~/.local/share/TwinPath/ on Linux;\n"
           "                    when neither XDG_DATA_HOME nor HOME gives one, the run stops and asks for this)\n"
           "  --seed N          0 to 4294967295: deal the same boards every run (default: new ones each run)\n"
           "  --date YYYY-MM-DD the date the game takes for today, 1970-01-01 or later: the day records are\n"
           "                    dated with, for pictures and tests (default: the system's clock)\n"
           "  --mute            no sound\n"
           "  --lang LANG       a language name as the platform gives it (ChineseSimplified, English, ...)\n"
           "                    or an ISO code (zh, zh-CN, en); default: the system's language\n"
           "\n"
           "Running without a window\n"
           "  --headless        no window: fixed frame time 1/F, stops after N frames (default 600)\n"
           "  --frames N        1 to 100000000: stop after N frames (default: until closed; 600 headless)\n"
           "  --fps F           1 to 1000: frames per second of a headless run or a screenshot (default 60)\n"
           "\n"
           "Where to start\n"
           "  --start-scene S   Start (title), Menu, Level (level picker), MainGame (difficulty and\n"
           "                    challenge boards) or MainGameR (relax boards); default Start\n"
           "  --mode M          difficulty: one full board at a difficulty level\n"
           "                    challenge:  timed levels in two sets, 220 levels (set 0) and 300 (set 1)\n"
           "                    relax:      300 untimed levels, some with walls\n"
           "  --challenge-diff D  the challenge set: 0 (220 levels) or 1 (300 levels); default 0\n"
           "  --level N         difficulty mode (or no --mode): 0 Easy, 1 Medium, 2 Hard, 3 Expert\n"
           "                    challenge mode: 0-219 in set 0, 0-299 in set 1, -1 the layout\n"
           "                    file mjdef.txt in the current folder\n"
           "                    relax mode: 0-299\n"
           "  --modern          larger boards with zoom and panning (difficulty mode only)\n"
           "  --style N         tile style: 0 mahjong, 1 mahjong with flowers and seasons, 2 gems,\n"
           "                    3 symbols, 4 plants; kept as the chosen style, as a choice on the menu is\n"
           "                    (default: the one chosen last)\n"
           "\n"
           "Scripted runs and output\n"
           "  --script FILE     timed input, one event a line, seconds from 0 to 86400 first:\n"
           "                    <seconds> tap <object> | press <button> | key <Name> | pointer down|move|up X Y\n"
           "                    | wheel D | background | foreground\n"
           "  --demo            the game plays itself\n"
           "  --screenshot F    after the last frame write what the window shows as a PNG (needs a window;\n"
           "                    SDL_VIDEODRIVER=offscreen draws one without a display)\n"
           "  --dump F          at exit write the game's state as JSON\n"
           "  --log FILE|-      every log line to FILE (appended to), or to the terminal with -; by default\n"
           "                    they go to twinpath.log in the data folder and the terminal shows warnings\n"
           "                    and errors. A terminal that closes (| head) is no longer written to; the run\n"
           "                    goes on\n"
           "  --version         print the version\n"
           "\n"
           "Exit status: 0 done, 1 a failure while running (no display, a file not written), 2 a bad\n"
           "command line (checked before anything runs, the display too: a value out of range, a data\n"
           "folder, log, dump or screenshot that cannot be written), 128+N stopped by signal N (SIGINT,\n"
           "SIGTERM, SIGHUP) after a normal shutdown.\n";
}

std::string VersionText() { return std::string("twinpath ") + TWINPATH_VERSION; }

namespace {

// long long: a seed up to 2^32 - 1 must fit where long has 32 bits (wasm).
bool ParseInt(const std::string& s, long long lo, long long hi, long long& out) {
    // strtoll reads an empty string as 0 and reports no error, so without this test an empty value
    // would pass wherever 0 is in range.
    if (s.empty()) return false;
    char* end = nullptr;
    // strtoll sets errno on overflow but does not clear it on success, so an old error would
    // otherwise refuse a good number.
    errno = 0;
    // Base 10 is fixed: "010" is ten, and "0x10" stops at the x and is refused below.
    long long v = std::strtoll(s.c_str(), &end, 10);
    // A stop before the end means trailing text, as in "12abc". `out` is written only after all
    // the tests pass, so a refused value leaves the target as it was.
    if (errno || *end != '\0' || v < lo || v > hi) return false;
    out = v;
    return true;
}

bool ParseFloat(const std::string& s, float lo, float hi, float& out) {
    if (s.empty()) return false;
    char* end = nullptr;
    errno = 0;
    float v = std::strtof(s.c_str(), &end);
    // strtof accepts "nan", which would slip through both range tests because comparisons with NaN
    // are false; isfinite catches it. Exponents are fine: "1e2" is 100.
    if (errno || *end != '\0' || !std::isfinite(v) || v < lo || v > hi) return false;
    out = v;
    return true;
}

// "YYYY-MM-DD", a day the calendar has, from 1970 on; `out` is noon of it in
// local time, which keeps the day whatever a clock change does to the hour.
bool ParseDate(const std::string& s, std::time_t& out) {
    // The fixed positions need leading zeros: "2024-5-17" has nine characters and is refused.
    if (s.size() != 10 || s[4] != '-' || s[7] != '-') return false;
    // With only digits in these places stoi cannot throw, and signs or blanks such as "+024" are
    // kept out. The cast is needed because isdigit is undefined for negative char values.
    for (std::size_t i : {0u, 1u, 2u, 3u, 5u, 6u, 8u, 9u})
        if (!std::isdigit(static_cast<unsigned char>(s[i]))) return false;
    const int year = std::stoi(s.substr(0, 4)), month = std::stoi(s.substr(5, 2)), day = std::stoi(s.substr(8, 2));
    // Only a rough bound on the day; whether the month really has it shows after mktime.
    if (year < 1970 || month < 1 || month > 12 || day < 1 || day > 31) return false;
    // tm counts years from 1900 and months from 0, so 2024-05-17 becomes 124, 4 and 17.
    std::tm local{};
    local.tm_year = year - 1900;
    local.tm_mon = month - 1;
    local.tm_mday = day;
    local.tm_hour = 12;
    // A negative value lets mktime work out whether daylight saving time applies on that day.
    local.tm_isdst = -1;
    // mktime rewrites `local` in place: 2023-02-30 comes back as month 1 turned into 2 and day 30
    // into 2, which the comparison below notices.
    const std::time_t when = std::mktime(&local);
    // mktime carries a day the month lacks (02-30) into the next month.
    if (when == static_cast<std::time_t>(-1) || local.tm_year != year - 1900 || local.tm_mon != month - 1 ||
        local.tm_mday != day)
        return false;
    out = when;
    return true;
}

// "540x960" gives 540 and 960. The split is at the first small x, so "540x960x2" leaves "960x2"
// for the height, which ParseInt refuses. Width and height are set together or not at all.
bool ParseSize(const std::string& s, int& w, int& h) {
    const size_t x = s.find('x');
    if (x == std::string::npos) return false;
    long long a, b;
    if (!ParseInt(s.substr(0, x), 16, 16384, a) || !ParseInt(s.substr(x + 1), 16, 16384, b)) return false;
    w = static_cast<int>(a);
    h = static_cast<int>(b);
    return true;
}

// False for empty text, where all_of alone would say true; ValidLang relies on this to refuse an
// empty language.
bool AllLetters(std::string_view s) {
    return !s.empty() &&
           std::all_of(s.begin(), s.end(), [](char c) { return std::isalpha(static_cast<unsigned char>(c)); });
}

// True for empty text, so the caller has to check the length itself.
bool AllLettersOrDigits(std::string_view s) {
    return std::all_of(s.begin(), s.end(), [](char c) { return std::isalnum(static_cast<unsigned char>(c)); });
}

// A language as the platform names it ("ChineseSimplified", "English") or an
// ISO code, bare or with up to two subtags for script and region ("zh",
// "zh-CN", "zh_TW", "zh-Hans-CN").
bool ValidLang(const std::string& s) {
    constexpr std::size_t MaxNameLength = 40;
    if (s.size() > MaxNameLength) return false;
    // A name made of letters only passes whatever it says: this tests the form, not whether the
    // language exists.
    if (AllLetters(s)) return true;
    std::string_view rest = s;
    const std::size_t first = rest.find_first_of("-_");
    // Text with no separator that is not all letters ends here, as "zh1" does, and so does empty
    // text.
    if (first == std::string_view::npos) return false;
    const std::string_view language = rest.substr(0, first);
    if (language.size() < 2 || language.size() > 3 || !AllLetters(language)) return false;
    rest.remove_prefix(first + 1);
    // For "zh-Hans-CN" the first pass takes "Hans" and leaves "CN"; the second finds no separator
    // and accepts. When sep is npos, substr returns all that is left.
    for (int subtags = 1; subtags <= 2; ++subtags) {
        const std::size_t sep = rest.find_first_of("-_");
        const std::string_view subtag = rest.substr(0, sep);
        // The lower bound also refuses the empty subtag of "zh-" or "zh--CN".
        if (subtag.size() < 2 || subtag.size() > 8 || !AllLettersOrDigits(subtag)) return false;
        if (sep == std::string_view::npos) return true;
        rest.remove_prefix(sep + 1);
    }
    // Reached when a separator follows the second subtag, as in "zh-Hans-CN-x".
    return false;
}

// An option with a value: how to take it, and what it accepts (for the
// message when it is refused).
struct Valued {
    // Returns false to refuse the value. Some entries store the text before they judge it, so the
    // options count only when the error is empty.
    std::function<bool(const std::string&)> take;
    // Ends the sentence "bad value ... for ...; it takes", so it is worded to follow those words.
    std::string accepts;
};

// Names the plain integer type to cast to: int for an int target, and also for an optional one
// through the specialization below.
template <typename T>
struct IntegerOf {
    using type = T;
};
// An optional target stays empty until its option is given, which is how later code tells "not
// given" from 0.
template <typename T>
struct IntegerOf<std::optional<T>> {
    using type = T;
};

// A decimal integer from lo to hi into `target` (an integer or an optional one).
template <typename Target>
Valued IntegerInto(long long lo, long long hi, Target& target) {
    // The target is captured by reference and must outlive the returned entry; the limits are
    // copied.
    return {[lo, hi, &target](const std::string& v) {
                long long n;
                if (!ParseInt(v, lo, hi, n)) return false;
                // The cast loses nothing as long as lo and hi both fit the target's type, so
                // choose the limits with that in mind.
                target = static_cast<typename IntegerOf<Target>::type>(n);
                return true;
            },
            "a whole number from " + std::to_string(lo) + " to " + std::to_string(hi)};
}

Valued TextInto(std::string& target, const char* accepts) {
    // Empty text is refused because an empty string in Options stands for an option that was not
    // given.
    return {[&target](const std::string& v) { target = v; return !v.empty(); }, accepts};
}

// The levels --level may name in the chosen mode, as "--level N is outside
// ..." says them; empty when `level` is one of them.
std::string LevelOutsideItsMode(const Options& o) {
    // Call only when a level was given: the optional is read without a test.
    const int level = *o.level;
    // No --mode counts as the difficulty mode, and the message below says so, since the user may
    // have forgotten the option.
    const int mode = o.mode.value_or(0);
    if (mode == 0) {
        if (level >= 0 && level <= 3) return {};
        return std::string(o.mode ? "the difficulty mode" : "the difficulty mode (no --mode given)") +
               " takes 0 to 3 (0 Easy, 1 Medium, 2 Hard, 3 Expert)";
    }
    const int set = o.challengeDiff.value_or(0);
    // The number of levels comes from the layout tables, not from the command line's texts. With
    // 220 layouts in set 0, level 219 is the last one accepted and 220 is refused, while set 1
    // with 300 takes both.
    const int size = LayoutTableSize(mode, set);
    if (mode == 1) {
        // Only the challenge mode accepts -1, which stands for the layout file and is no index
        // into the table.
        if (level >= -1 && level < size) return {};
        return "challenge set " + std::to_string(set) + " takes 0 to " + std::to_string(size - 1) +
               ", or -1 for the layout file";
    }
    if (level >= 0 && level < size) return {};
    return "the relax mode takes 0 to " + std::to_string(size - 1);
}

}  // namespace

// Stops at the first error and returns what was read so far with it. An option given twice keeps
// its last value, since each one simply writes over the field.
ParseResult ParseCommandLine(int argc, const char* const* argv) {
    ParseResult r;
    // The table entries refer to this object, so they are usable only while this call runs; both
    // tables go when it returns.
    Options& o = r.options;
    using Flag = std::function<bool()>;
    // The returned bool is just the value of the assignment, and the loop below ignores it: a flag
    // cannot be refused.
    const std::map<std::string, Flag> flags = {
        {"--fullscreen", [&] { return o.fullscreen = true; }},
        {"--gles", [&] { return o.gles = true; }},
        {"--mute", [&] { return o.mute = true; }},
        {"--headless", [&] { return o.headless = true; }},
        {"--modern", [&] { return o.modern = true; }},
        {"--demo", [&] { return o.demo = true; }},
        {"--help", [&] { return o.help = true; }},
        {"-h", [&] { return o.help = true; }},
        {"--version", [&] { return o.version = true; }},
    };
    // Entries that use only the .take of IntegerInto replace its plain range text with one that
    // explains the numbers.
    const std::map<std::string, Valued> valued = {
        {"--size",
         {[&](const std::string& v) { return ParseSize(v, o.width, o.height); },
          "WIDTHxHEIGHT, 16 to 16384 pixels each, e.g. 540x960"}},
        {"--data-dir", TextInto(o.dataDir, "a folder")},
        {"--baked-glyphs", TextInto(o.bakedGlyphs, "a folder")},
        {"--seed", IntegerInto(0, 4294967295LL, o.seed)},
        {"--date",
         {[&](const std::string& v) {
              // Parsed into a local first, so a refused date leaves the option unset.
              std::time_t when = 0;
              if (!ParseDate(v, when)) return false;
              o.date = when;
              return true;
          },
          "a date YYYY-MM-DD from 1970-01-01 on, e.g. 2024-05-17"}},
        {"--lang",
         {[&](const std::string& v) { o.lang = v; return ValidLang(v); },
          "a language name (English, ChineseSimplified, ...) or an ISO code (en, zh-CN, ...)"}},
        {"--frames", IntegerInto(1, 100000000L, o.frames)},
        {"--fps", {[&](const std::string& v) { return ParseFloat(v, 1.0f, 1000.0f, o.fps); }, "a number from 1 to 1000"}},
        {"--dpi",
         {[&](const std::string& v) {
              // ParseFloat needs a plain float, while the option is an optional that stays empty
              // unless the value is good.
              float dpi = 0;
              if (!ParseFloat(v, 40.0f, 1000.0f, dpi)) return false;
              o.dpi = dpi;
              return true;
          },
          "a number from 40 to 1000 (dots per inch)"}},
        {"--start-scene",
         {[&](const std::string& v) {
              // Stored before the check; a name that matches none of the five, upper and lower
              // case included, ends the parse with an error.
              o.startScene = v;
              for (const char* name :
                   {SceneName::Start, SceneName::Menu, SceneName::Level, SceneName::MainGame, SceneName::MainGameR})
                  if (v == name) return true;
              return false;
          },
          "Start, Menu, Level, MainGame or MainGameR"}},
        {"--mode",
         {[&](const std::string& v) {
              // These numbers are the ones LevelOutsideItsMode and the --modern check compare
              // with, so they must change together.
              static const std::map<std::string, int> modes = {{"difficulty", 0}, {"challenge", 1}, {"relax", 2}};
              auto it = modes.find(v);
              if (it == modes.end()) return false;
              o.mode = it->second;
              return true;
          },
          "difficulty, challenge or relax"}},
        {"--challenge-diff", IntegerInto(0, 1, o.challengeDiff)},
        // The range depends on the mode; it is checked once the whole line is read.
        {"--level",
         {IntegerInto(std::numeric_limits<int>::min(), std::numeric_limits<int>::max(), o.level).take,
          "a whole number: 0 to 3 (difficulty), 0 to 219 or 0 to 299 (challenge), 0 to 299 (relax)"}},
        {"--style",
         {IntegerInto(0, 4, o.style).take,
          "0 mahjong, 1 mahjong with flowers and seasons, 2 gems, 3 symbols, 4 plants"}},
        {"--script", TextInto(o.script, "a script file")},
        {"--screenshot", TextInto(o.screenshot, "a PNG file to write")},
        {"--dump", TextInto(o.dump, "a JSON file to write")},
        {"--log", TextInto(o.logFile, "a file to write, or - for the terminal")},
    };

    // Starts at 1, as argv[0] is the program's name.
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (auto f = flags.find(arg); f != flags.end()) {
            f->second();
            continue;
        }
        auto v = valued.find(arg);
        if (v == valued.end()) {
            // Arguments that are neither a flag nor an option with a value end here, so a stray
            // file name is an error too.
            r.error = "twinpath: unknown argument '" + Printable(arg) + "' (try --help)";
            return r;
        }
        // An option name where the value should be means the value is missing;
        // "--lang --headless" must not set the language to "--headless".
        const bool valueMissing = i + 1 >= argc || std::string_view(argv[i + 1]).rfind("--", 0) == 0 ||
                                  flags.count(argv[i + 1]) > 0 || valued.count(argv[i + 1]) > 0;
        // The lookup in flags is there for "-h", which the "--" test misses. A single dash is
        // otherwise a value, so "--log -" and "--level -1" work. A folder whose name starts with
        // two dashes can be given as "./--name".
        if (valueMissing) {
            r.error = "twinpath: " + arg + " needs a value (try --help)";
            return r;
        }
        // Steps over the value, so the loop goes on with the next option; the test above has made
        // sure that it exists.
        const std::string value = argv[++i];
        if (!v->second.take(value)) {
            // arg is printed as it is, because it matched a name in the table; the value can be
            // any text.
            r.error = "twinpath: bad value '" + Printable(value) + "' for " + arg + "; it takes " + v->second.accepts;
            return r;
        }
    }
    // Without --mode, --modern is accepted, as the difficulty mode is the default.
    if (o.modern && o.mode && *o.mode != 0) {
        r.error = "twinpath: --modern goes with --mode difficulty only";
        return r;
    }
    if (o.level) {
        // Done after the loop because --mode and --challenge-diff may follow --level: "--level 250
        // --mode challenge --challenge-diff 1" is judged against the 300 levels of set 1, not
        // against the difficulty mode's 0 to 3.
        if (const std::string why = LevelOutsideItsMode(o); !why.empty()) {
            r.error = "twinpath: --level " + std::to_string(*o.level) + " is outside its range: " + why;
            return r;
        }
    }
    // An empty error means success. --help and --version only set their fields and do not end the
    // reading, so a bad argument after them is still reported.
    return r;
}

}  // namespace twinpath
