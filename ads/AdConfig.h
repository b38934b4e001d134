#pragma once

#include <string>

namespace twinpath {
class Log;
}

namespace twinpath::ads {

// The publisher's ad configuration: unit identifiers per format, the app
// and test device identifiers, and how the simulated network behaves. Read
// from the file "ads.cfg" in the data directory, lines "KEY = value"; "#"
// starts a comment.
struct AdConfig {
    static constexpr char FileName[] = "ads.cfg";

    std::string AD_BANNER_ID = "test-banner";
    std::string AD_INTER_ID = "test-interstitial";
    std::string AD_OPEN_ID = "test-app-open";
    std::string AD_REWARD_ID;
    std::string APPID = "test-app";
    std::string TEST_ID;
    double LoadDelay = 0.1;  // seconds
    double FillRate = 1.0;   // 0..1
};

// A missing, unreadable or damaged file, and every line that does not hold
// a known key with a sound value, give the defaults and a log line (the
// first few bad lines are named, the rest counted in one line).
AdConfig ParseAdConfig(const std::string& text, Log& log, const std::string& source);
AdConfig LoadAdConfig(const std::string& dataDir, Log& log);

}  // namespace twinpath::ads
