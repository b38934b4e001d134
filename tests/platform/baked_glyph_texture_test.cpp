// The baked glyphs' texture grows and starts over as the desktop's atlas
// does, at once, while texts are gathered: a label drawn before the atlas
// grew (and before it filled up and started over) looks the same after.

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "engine/Engine.h"
#include "platform/sdl/SdlBackend.h"
#include "resources/AssetManifest.h"

namespace twinpath {
namespace {

TEST(BakedGlyphTextureTest, LabelsLookTheSameAfterTheAtlasGrewAndStartedOver) {
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    Log log;
    log.SetQuiet(true);
    MemoryStore store;
    Engine engine(log, store, 3);
    engine.screenSize = Vec2(1080, 1920);
    SdlBackend backend(log);
    WindowConfig config{1080, 1920, false, "Twin Path", AssetDirectory()};
    config.gles = std::getenv("TWINPATH_GL") && std::string(std::getenv("TWINPATH_GL")) == "es";
    config.bakedGlyphs = TWINPATH_GLYPH_DIR;
    std::string error;
    if (!backend.Open(config, error)) {
        if (backend.hasContext()) ADD_FAILURE() << error;
        GTEST_SKIP() << "no OpenGL context here: " << error;
    }
    GameObject* canvas = engine.CreateObject("Canvas");
    canvas->AddComponent<Canvas>();
    canvas->AddComponent<RectTransform>();
    auto label = [&](const std::string& name, const std::string& text, int size, Vec2 offset) {
        GameObject* o = engine.CreateObject(name, canvas);
        auto* rt = o->AddComponent<RectTransform>();
        rt->size = Vec2(1000, 300);
        rt->offset = offset;
        auto* t = o->AddComponent<Text>();
        t->text = text;
        t->fontSize = size;
        t->bold = true;
        return o;
    };
    // Sizes the game's labels take at 1080 x 1920, so all of them are baked.
    label("Score", "Score 12345", 80, Vec2(0, 600));
    backend.DrawOnce(engine);
    const std::vector<std::uint8_t> before = backend.Capture();

    // Every Latin glyph at many large sizes fills the atlas more than once.
    std::vector<GameObject*> crowd;
    for (int size : {60, 62, 65, 66, 67, 72, 74, 77, 78, 82, 91, 120, 130}) {
        crowd.push_back(label("Crowd" + std::to_string(size),
                              "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789", size, Vec2(0, -600)));
        backend.DrawOnce(engine);
    }
    const std::vector<std::uint8_t> crowded = backend.Capture();
    for (GameObject* o : crowd) o->SetActive(false);
    backend.DrawOnce(engine);
    const std::vector<std::uint8_t> after = backend.Capture();

    EXPECT_NE(before, crowded);
    EXPECT_EQ(before, after);
    for (const std::string& line : log.Lines()) EXPECT_EQ(line.find("glyph"), std::string::npos) << line;
}

}  // namespace
}  // namespace twinpath
