// The glyphs baked for the web draw the same pictures as the fonts: the
// game run at the browser test's canvas (1080 x 1920 at a device pixel
// ratio of 3) shows its menu, its help and records in Chinese and a board's
// HUD in both languages once with the fonts and once with the baked glyphs,
// pixel for pixel alike, and the baked run misses no glyph.

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <vector>

#include "platform/sdl/ImageFile.h"
#include "tests/support/ChildProcess.h"
#include "tests/support/Files.h"

namespace twinpath {
namespace {

namespace fs = std::filesystem;

struct Screen {
    const char* name;
    const char* script;  // timed input, or ""
    std::vector<std::string> args;
};

TEST(BakedGlyphsRenderTest, TheScreensLookTheSameWithTheBakedGlyphs) {
    ScratchDir scratch("baked_glyphs");
    const fs::path dir = scratch.path;
    const std::vector<Screen> screens = {
        {"menu", "", {"--start-scene", "Menu", "--frames", "90"}},
        {"help-zh", "2.5 press MenuPanel/Canvas/MainMenu/PbHelp\n", {"--lang", "zh-CN", "--frames", "200"}},
        {"records-zh", "2.5 press MenuPanel/Canvas/MainMenu/PbRecords\n", {"--lang", "zh-CN", "--frames", "200"}},
        {"hud-zh",
         "0.5 press AdOverlay/FullScreen/Card/PbClose\n",
         {"--lang", "zh-CN", "--start-scene", "MainGame", "--mode", "difficulty", "--level", "0", "--frames", "150"}},
        {"hud-en",
         "0.5 press AdOverlay/FullScreen/Card/PbClose\n6 press MenuPanel/Canvas/BottomObjects/PbHint\n",
         {"--lang", "en", "--start-scene", "MainGame", "--mode", "difficulty", "--level", "1", "--frames", "420"}},
    };
    // Every run at once; each is a game of its own.
    std::map<std::string, pid_t> runs;
    for (const Screen& s : screens)
        for (const bool baked : {false, true}) {
            const std::string name = std::string(s.name) + (baked ? "-baked" : "-fonts");
            std::vector<std::string> argv = {TWINPATH_BINARY, "--data-dir", (dir / name).string(), "--mute", "--seed",
                                             "7", "--date", "2024-06-01", "--size", "1080x1920", "--dpi", "480",
                                             "--screenshot", (dir / (name + ".png")).string()};
            argv.insert(argv.end(), s.args.begin(), s.args.end());
            if (*s.script) {
                const fs::path script = dir / (name + ".txt");
                std::ofstream(script) << s.script;
                argv.insert(argv.end(), {"--script", script.string()});
            }
            if (baked) argv.insert(argv.end(), {"--baked-glyphs", TWINPATH_GLYPH_DIR});
            runs[name] = Spawn(argv, {"SDL_VIDEODRIVER=offscreen", "SDL_AUDIODRIVER=dummy",
                                      "ASAN_OPTIONS=detect_leaks=0:abort_on_error=1"},
                               {});
        }
    for (const auto& [name, pid] : runs) {
        ASSERT_GT(pid, 0) << name;
        const std::optional<int> status = WaitFor(pid, std::chrono::seconds(240));
        ASSERT_TRUE(status && WIFEXITED(*status) && WEXITSTATUS(*status) == 0) << name << " run failed";
    }
    for (const Screen& s : screens) {
        const std::string fonts = std::string(s.name) + "-fonts", baked = std::string(s.name) + "-baked";
        RgbaImage a, b;
        std::string error;
        ASSERT_TRUE(ReadPng((dir / (fonts + ".png")).string(), a, error)) << error;
        ASSERT_TRUE(ReadPng((dir / (baked + ".png")).string(), b, error)) << error;
        ASSERT_EQ(a.width, b.width);
        ASSERT_EQ(a.height, b.height);
        long differing = 0;
        for (std::size_t i = 0; i + 3 < a.pixels.size(); i += 4)
            differing += a.pixels[i] != b.pixels[i] || a.pixels[i + 1] != b.pixels[i + 1] ||
                         a.pixels[i + 2] != b.pixels[i + 2];
        EXPECT_EQ(differing, 0) << s.name << ": pixels that differ";
        const std::string log = ReadAll(dir / baked / "twinpath.log");
        for (const char* missed : {"No baked glyph", "Glyph metrics", "glyph metrics", "glyph picture"})
            EXPECT_EQ(log.find(missed), std::string::npos) << s.name << ":\n" << log;
    }
}

}  // namespace
}  // namespace twinpath
