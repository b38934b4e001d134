// The title picture decoded ahead, while the window opens, and put up
// without mipmaps where it is drawn 1:1 or at half size, shows exactly what
// the usual upload shows, at every window size and after a resize.

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "engine/Engine.h"
#include "platform/sdl/PictureAhead.h"
#include "platform/sdl/SdlBackend.h"
#include "resources/AssetManifest.h"
#include "scenes/Scenes.h"
#include "state/CrossSceneState.h"
#include "state/GameNames.h"
#include "tests/support/OffscreenWindow.h"

namespace twinpath {
namespace {

std::string SplashFile() { return AssetDirectory() + "/" + ResourcePath::Splash + ".png"; }

class TitlePictureTest : public ::testing::Test {
protected:
    // The title's first frame at `width` x `height`, its picture decoded
    // ahead or read the usual way; then, when `resizeTo` is given, a frame
    // at that size. Empty when no window can be had.
    std::vector<std::vector<std::uint8_t>> Frames(int width, int height, bool ahead, std::pair<int, int> resizeTo = {}) {
        Log log;
        log.SetQuiet(true);
        ResetCrossSceneState();
        MemoryStore store;
        Engine engine(log, store, 3);
        std::string error;
        std::unique_ptr<SdlBackend> backend = OpenOffscreenWindow(log, error);
        if (!backend) return {};
        RegisterAssetManifest(engine.resources, AssetDirectory(), log);
        RegisterScenes(engine);
        backend->Resize(width, height);
        if (ahead) backend->TakePictureAhead(ResourcePath::Splash, std::make_unique<PictureAhead>(SplashFile(), width, height));
        engine.LoadSceneNow(SceneName::Start);
        engine.Frame(1.0f / 60);
        std::vector<std::vector<std::uint8_t>> frames;
        backend->DrawOnce(engine);
        frames.push_back(backend->Capture());
        if (resizeTo.first) {
            backend->Resize(resizeTo.first, resizeTo.second);
            engine.Frame(1.0f / 60);
            backend->DrawOnce(engine);
            frames.push_back(backend->Capture());
        }
        EXPECT_FALSE(log.Contains("cannot be loaded")) << "the picture was not found";
        return frames;
    }
};

TEST_F(TitlePictureTest, LooksTheSameAtEveryWindowSize) {
    // Half the picture's size, its own size, and a size that needs mipmaps.
    for (auto [w, h] : {std::pair{540, 960}, std::pair{1080, 1920}, std::pair{700, 1000}}) {
        const auto usual = Frames(w, h, false);
        if (usual.empty()) GTEST_SKIP() << "no OpenGL 3.3 context here";
        const auto ahead = Frames(w, h, true);
        ASSERT_EQ(ahead.size(), 1u);
        EXPECT_TRUE(ahead[0] == usual[0]) << w << " x " << h;
    }
}

// The copy without mipmaps suits one size only: drawn at another it goes
// up again the usual way.
TEST_F(TitlePictureTest, AResizedWindowStillShowsTheUsualPicture) {
    const auto usual = Frames(540, 960, false, {700, 1000});
    if (usual.empty()) GTEST_SKIP() << "no OpenGL 3.3 context here";
    const auto ahead = Frames(540, 960, true, {700, 1000});
    ASSERT_EQ(ahead.size(), 2u);
    EXPECT_TRUE(ahead[0] == usual[0]);
    EXPECT_TRUE(ahead[1] == usual[1]);
    EXPECT_FALSE(ahead[0] == ahead[1]) << "the resize changed nothing";
}

TEST(PictureAheadTest, GivesThePictureOnceAndSaysWhyWhenItCannot) {
    // Made for a window half its size, it comes with its half-size copy.
    PictureAhead good(SplashFile(), 540, 960);
    RgbaImage picture, half;
    std::string error;
    ASSERT_TRUE(good.Take(picture, half, error)) << error;
    EXPECT_GT(picture.width, 0);
    EXPECT_EQ(picture.pixels.size(), static_cast<std::size_t>(picture.width) * picture.height * 4);
    EXPECT_EQ(half.width, picture.width / 2);
    EXPECT_EQ(half.pixels.size(), static_cast<std::size_t>(half.width) * half.height * 4);
    EXPECT_FALSE(good.Take(picture, half, error));
    EXPECT_FALSE(error.empty());

    PictureAhead missing(AssetDirectory() + "/no/such/picture.png");
    error.clear();
    EXPECT_FALSE(missing.Take(picture, half, error));
    EXPECT_FALSE(error.empty());
    // Never taken: the decode is waited for, not left running.
    { PictureAhead untaken(SplashFile()); }
}

}  // namespace
}  // namespace twinpath
