// The glyph atlas starts small and grows as texts need room: a label drawn
// before the atlas grew looks the same after it grew.

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>

#include "engine/Engine.h"
#include "platform/sdl/SdlBackend.h"
#include "resources/AssetManifest.h"
#include "tests/support/OffscreenWindow.h"

namespace twinpath {
namespace {

TEST(FontAtlasTest, LabelsLookTheSameAfterTheAtlasGrew) {
    Log log;
    log.SetQuiet(true);
    MemoryStore store;
    Engine engine(log, store, 3);
    std::string error;
    std::unique_ptr<SdlBackend> window = OpenOffscreenWindow(log, error);
    if (!window) GTEST_SKIP() << "no OpenGL context here: " << error;
    SdlBackend& backend = *window;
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
        return o;
    };
    label("Score", "Score 12345", 80, Vec2(0, 600));
    backend.DrawOnce(engine);
    const std::vector<std::uint8_t> before = backend.Capture();

    // Many large glyphs fill the small atlas several times over.
    std::vector<GameObject*> crowd;
    for (int size = 120; size <= 240; size += 20)
        crowd.push_back(label("Crowd" + std::to_string(size), "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789",
                              size, Vec2(0, -600)));
    backend.DrawOnce(engine);
    const std::vector<std::uint8_t> crowded = backend.Capture();
    for (GameObject* o : crowd) o->SetActive(false);
    backend.DrawOnce(engine);
    const std::vector<std::uint8_t> after = backend.Capture();

    EXPECT_NE(before, crowded);
    EXPECT_EQ(before, after);
}

}  // namespace
}  // namespace twinpath
