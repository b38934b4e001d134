#pragma once

#include <cstdint>
#include <ctime>
#include <optional>
#include <string>

namespace twinpath {

struct Options {
    int width = 540, height = 960;
    bool fullscreen = false;
    bool gles = false;  // OpenGL ES 3.0, as on phones
    std::string dataDir;  // empty: the user's data directory
    std::string bakedGlyphs;  // empty: texts drawn with the fonts
    std::optional<std::uint32_t> seed;
    // The day the game takes for today (noon of it, local time); empty: the
    // real clock.
    std::optional<std::time_t> date;
    bool mute = false;
    std::string lang;  // empty: from the system locale
    bool headless = false;
    int frames = -1;   // -1: until quit (windowed) or 600 (headless)
    float fps = 60.0f;
    std::optional<float> dpi;  // empty: the screen's own density
    std::string startScene;
    std::optional<int> mode;  // 0 difficulty, 1 challenge, 2 relax
    std::optional<int> challengeDiff;
    std::optional<int> level;
    bool modern = false;
    std::optional<int> style;
    std::string script, screenshot, dump, logFile;
    bool demo = false;
    bool help = false;
    bool version = false;
};

struct ParseResult {
    Options options;
    std::string error;  // empty when the command line is good
};

ParseResult ParseCommandLine(int argc, const char* const* argv);
const char* UsageText();
// "twinpath 1.2.3", a line.
std::string VersionText();

}  // namespace twinpath
