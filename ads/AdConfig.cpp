/*
 * Turns the text of the configuration file into an AdConfig. LoadAdConfig reads the file with a
 * size limit and returns plain defaults if it cannot be used; otherwise ParseAdConfig starts from
 * the defaults and overwrites one field per sound line. A bad line therefore costs only its own
 * setting and a warning.
 */
#include "ads/AdConfig.h"

#include <cctype>
#include <cmath>
#include <filesystem>
#include <sstream>

#include "engine/InputFile.h"
#include "engine/LineWarnings.h"
#include "engine/Log.h"

namespace twinpath::ads {

namespace {

// A handful of "KEY = value" lines; a file of this size is no configuration.
constexpr std::size_t MaxFileBytes = 64 * 1024;
constexpr std::size_t MaxIdLength = 200;

// Strips "\r" too, so files with Windows line ends parse alike. Text of blanks only gives an empty
// string; without that check substr would throw on npos.
std::string Trim(const std::string& s) {
    const auto first = s.find_first_not_of(" \t\r");
    if (first == std::string::npos) return {};
    const auto last = s.find_last_not_of(" \t\r");
    return s.substr(first, last - first + 1);
}

// Identifiers go into log lines and the inspector: printable ASCII of the
// kinds unit identifiers use, nothing else.
bool IsSoundId(const std::string& v) {
    // An empty value passes, as the loop below has nothing to reject: "APPID =" clears the
    // default.
    if (v.size() > MaxIdLength) return false;
    // The unsigned type matters: std::isalnum is undefined for negative values, which bytes above
    // 127 can be as plain char.
    for (unsigned char c : v)
        if (!(std::isalnum(c) || c == '-' || c == '_' || c == '.' || c == '~' || c == ':' || c == '/')) return false;
    return true;
}

// Accepts a number only if nothing but blanks follows it: "0.5" passes, "0.5s" and an empty value
// fail. The classic locale keeps the point as decimal sign whatever the global locale is. On
// failure `out` is untouched, which is how the caller's default survives.
bool ParseNumber(const std::string& v, double lo, double hi, double& out) {
    std::istringstream in(v);
    in.imbue(std::locale::classic());
    double d = 0;
    if (!(in >> d) || !(in >> std::ws).eof() || !std::isfinite(d) || d < lo || d > hi) return false;
    out = d;
    return true;
}

}  // namespace

AdConfig ParseAdConfig(const std::string& text, Log& log, const std::string& source) {
    AdConfig config;
    LineWarnings warnings(log, "Ad configuration " + source);
    std::istringstream lines(text);
    std::string line;
    int lineNo = 0;
    while (std::getline(lines, line)) {
        ++lineNo;
        const std::string where = "Ad configuration " + source + " line " + std::to_string(lineNo) + ": ";
        // Comments go first, so a "#" cuts the line even inside a value, and a line holding only a
        // comment ends up empty.
        if (const auto hash = line.find('#'); hash != std::string::npos) line.erase(hash);
        line = Trim(line);
        if (line.empty()) continue;
        // Splits at the first "=". "APPID = a=b" gives the value "a=b", which IsSoundId then
        // refuses because of the second sign.
        const auto eq = line.find('=');
        if (eq == std::string::npos) {
            warnings.Warn(where + "not \"KEY = value\"; ignored");
            continue;
        }
        const std::string key = Trim(line.substr(0, eq));
        const std::string value = Trim(line.substr(eq + 1));
        // Points at the field to fill, or null for other keys. Keys match by exact case, and when
        // a key repeats, the last sound line wins.
        std::string* id = key == "AD_BANNER_ID"   ? &config.AD_BANNER_ID
                          : key == "AD_INTER_ID"  ? &config.AD_INTER_ID
                          : key == "AD_OPEN_ID"   ? &config.AD_OPEN_ID
                          : key == "AD_REWARD_ID" ? &config.AD_REWARD_ID
                          : key == "APPID"        ? &config.APPID
                          : key == "TEST_ID"      ? &config.TEST_ID
                                                  : nullptr;
        if (id) {
            if (IsSoundId(value))
                *id = value;
            else
                warnings.Warn(where + key + " is not an identifier (letters, digits, - _ . ~ : /, at most " +
                              std::to_string(MaxIdLength) + "); the default stays");
        } else if (key == "LoadDelay") {
            if (!ParseNumber(value, 0.0, 60.0, config.LoadDelay))
                warnings.Warn(where + "LoadDelay must be seconds from 0 to 60; the default stays");
        } else if (key == "FillRate") {
            if (!ParseNumber(value, 0.0, 1.0, config.FillRate))
                warnings.Warn(where + "FillRate must be a number from 0 to 1; the default stays");
        } else {
            warnings.Warn(where + "unknown key; ignored");
        }
    }
    return config;
}

AdConfig LoadAdConfig(const std::string& dataDir, Log& log) {
    const std::string path = (std::filesystem::path(dataDir) / AdConfig::FileName).string();
    const std::string named = "\"" + path + "\"";
    const InputFile file = ReadInputFile(path, MaxFileBytes);
    // A missing file is a normal case and gets a plain log entry; the failures below are warnings.
    if (file.status == InputFile::Status::Missing) {
        log.Write("No ad configuration " + named + "; the test ad units are used");
        return {};
    }
    if (!file.ok()) {
        log.Warn("The ad configuration " + named + " " + file.reason + "; the test ad units are used");
        return {};
    }
    // Text in this format holds no null characters, so one rejects the whole file before any line
    // is parsed.
    if (file.text.find('\0') != std::string::npos) {
        log.Warn("The ad configuration " + named + " is not text; the test ad units are used");
        return {};
    }
    return ParseAdConfig(file.text, log, named);
}

}  // namespace twinpath::ads
