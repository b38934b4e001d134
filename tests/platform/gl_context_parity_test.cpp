// One scene drawn on a desktop OpenGL 3.3 core context and on an OpenGL ES
// 3.0 context looks the same: the shared shader bodies, texture formats and
// state do the same on both. The engine stands still between the two
// windows, so only the context differs.
// RENDER_DEBUG=1 keeps the pictures in /tmp/parity-*.png.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <functional>
#include <memory>
#include <string>

#include "engine/Engine.h"
#include "platform/sdl/ImageFile.h"
#include "platform/sdl/SdlBackend.h"
#include "resources/AssetManifest.h"
#include "scenes/Scenes.h"
#include "state/CrossSceneState.h"
#include "state/GameNames.h"
#include "tests/support/OffscreenWindow.h"

namespace twinpath {
namespace {

struct Picture {
    std::vector<std::uint8_t> pixels;  // RGBA, top row first
    int width = 0, height = 0;
};

// Channel differences up to this many steps of 255 count as the same:
// the two drivers may round a blend or a filtered texel apart.
constexpr int kChannelTolerance = 2;
// Pixels beyond it, at most this share of the frame (edges of triangles
// that two rasterizer set-ups may split apart).
constexpr double kDifferingShare = 0.001;

class GlContextParityTest : public ::testing::Test {
protected:
    void SetUp() override {
        log.SetQuiet(true);
        ResetCrossSceneState();
        RegisterAssetManifest(engine.resources, AssetDirectory(), log);
        RegisterScenes(engine);
    }

    // False where the machine lacks that context (the caller skips).
    bool Draw(bool gles, Picture& picture, const std::string& name) {
        std::string error;
        std::unique_ptr<SdlBackend> backend = OpenOffscreenWindow(log, error, gles);
        if (!backend) return false;
        if (backend->glApi() != (gles ? GlApi::Es : GlApi::Desktop)) return false;
        backend->DrawOnce(engine);
        picture.pixels = backend->Capture();
        picture.width = backend->frameWidth();
        picture.height = backend->frameHeight();
        if (std::getenv("RENDER_DEBUG"))
            WritePng("/tmp/parity-" + name + (gles ? "-es.png" : "-gl.png"), picture.width, picture.height,
                     picture.pixels);
        return true;
    }

    void ExpectSameUnderBothContexts(const std::string& name) {
        Picture desktop, es;
        if (!Draw(false, desktop, name)) GTEST_SKIP() << "no desktop OpenGL 3.3 core context here";
        if (!Draw(true, es, name)) GTEST_SKIP() << "no OpenGL ES 3.0 context here";
        ASSERT_EQ(desktop.width, es.width);
        ASSERT_EQ(desktop.height, es.height);
        long differing = 0;
        int largest = 0;
        for (std::size_t i = 0; i + 3 < desktop.pixels.size(); i += 4) {
            int d = 0;
            for (int c = 0; c < 3; ++c) d = std::max(d, std::abs(int(desktop.pixels[i + c]) - int(es.pixels[i + c])));
            largest = std::max(largest, d);
            if (d > kChannelTolerance) ++differing;
        }
        const long allowed = static_cast<long>(kDifferingShare * desktop.width * desktop.height);
        EXPECT_LE(differing, allowed) << name << ": " << differing << " pixels differ by more than "
                                      << kChannelTolerance << " (largest difference " << largest << ")";
        // A blank frame on both would pass the comparison: the scene is there.
        EXPECT_NE(std::adjacent_find(desktop.pixels.begin(), desktop.pixels.end(), std::not_equal_to<>()),
                  desktop.pixels.end());
    }

    Log log;
    MemoryStore store;
    Engine engine{log, store, 3};
};

TEST_F(GlContextParityTest, BoardLooksTheSame) {
    // A full Hard board of mahjong tiles past its opening flight: cube
    // bodies, face pictures from the array texture, the HUD's texts.
    SelectionState::SelChallenge = 0;
    SelectionState::SelLevel = 2;
    SelectionState::SelStyle = 0;
    engine.LoadSceneNow(SceneName::MainGame);
    for (int i = 0; i < 5 * 60; ++i) engine.Frame(1.0f / 60);
    ExpectSameUnderBothContexts("board");
}

TEST_F(GlContextParityTest, MenuLooksTheSame) {
    // Pictures with alpha over the background, and labels from the atlas.
    engine.LoadSceneNow(SceneName::Menu);
    for (int i = 0; i < 60; ++i) engine.Frame(1.0f / 60);
    ExpectSameUnderBothContexts("menu");
}

}  // namespace
}  // namespace twinpath
