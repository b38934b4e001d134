// The command line on hostile arguments: the input's NUL-separated words are
// the arguments. A command line is refused, or every option it sets is
// inside the range the game accepts.

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "app/CommandLine.h"
#include "state/GameNames.h"
#include "state/TopTenTable.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace twinpath;
    std::vector<std::string> words{"twinpath"};
    std::string word;
    for (std::size_t i = 0; i < size && words.size() < 64; ++i) {
        if (data[i] == 0) {
            words.push_back(word);
            word.clear();
        } else {
            word += static_cast<char>(data[i]);
        }
    }
    if (size > 0) words.push_back(word);
    std::vector<const char*> argv;
    for (const auto& w : words) argv.push_back(w.c_str());
    argv.push_back(nullptr);

    const ParseResult r = ParseCommandLine(static_cast<int>(words.size()), argv.data());
    if (!r.error.empty()) return 0;
    const Options& o = r.options;
    if (o.width <= 0 || o.height <= 0) std::abort();
    if (o.frames != -1 && o.frames < 1) std::abort();
    if (!std::isfinite(o.fps) || o.fps < 1.0f || o.fps > 1000.0f) std::abort();
    if (o.mode && (*o.mode < 0 || *o.mode > 2)) std::abort();
    if (o.challengeDiff && (*o.challengeDiff < 0 || *o.challengeDiff > 1)) std::abort();
    if (o.style && (*o.style < 0 || *o.style > 4)) std::abort();
    if (o.modern && o.mode && *o.mode != 0) std::abort();
    if (o.mode && *o.mode == 0 && o.level && (*o.level < 0 || *o.level > 3)) std::abort();
    // A date that is taken is a day the calendar has: it reads back as it
    // was written (the last --date wins).
    if (o.date) {
        std::string given;
        for (std::size_t i = 1; i + 1 < words.size(); ++i)
            if (words[i] == "--date") given = words[i + 1];
        if (TopTenTable::DateText(*o.date) != given) std::abort();
    }
    if (!o.startScene.empty() && o.startScene != SceneName::Start && o.startScene != SceneName::Menu &&
        o.startScene != SceneName::Level && o.startScene != SceneName::MainGame && o.startScene != SceneName::MainGameR)
        std::abort();
    return 0;
}
