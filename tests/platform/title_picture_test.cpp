// The title picture decoded ahead, while the window opens, and put up
// without mipmaps where it is drawn 1:1 or at half size, shows exactly what
// the usual upload shows, at every window size and after a resize.

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "engine/Engine.h"
#include "platform/sdl/LaunchPicture.h"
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
        std::unique_ptr<SdlBackend> backend = OpenOffscreenWindow(log, error, false, width, height);
        if (!backend) return {};
        RegisterAssetManifest(engine.resources, AssetDirectory(), log);
        RegisterScenes(engine);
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

// The window system shows the picture taken ahead before the GL is up; the
// GL's first frame of the title must show the very same pixels over it.
TEST_F(TitlePictureTest, TheLaunchPictureIsWhatTheTitlesFirstFrameShows) {
    for (auto [w, h] : {std::pair{540, 960}, std::pair{1080, 1920}}) {
        const auto frames = Frames(w, h, true);
        if (frames.empty()) GTEST_SKIP() << "no OpenGL 3.3 context here";
        PictureAhead ahead(SplashFile(), w, h);
        const RgbaImage* launch = ahead.AtSize(w, h);
        ASSERT_NE(launch, nullptr) << w << " x " << h;
        ASSERT_EQ(launch->pixels.size(), frames[0].size());
        std::size_t differing = 0;
        for (std::size_t i = 0; i < frames[0].size(); ++i) differing += launch->pixels[i] != frames[0][i];
        EXPECT_EQ(differing, 0u) << w << " x " << h;
    }
    // At a size neither of the picture's, there is none to show.
    PictureAhead ahead(SplashFile(), 700, 1000);
    EXPECT_EQ(ahead.AtSize(700, 1000), nullptr);
    RgbaImage picture, half;
    std::string error;
    EXPECT_TRUE(ahead.Take(picture, half, error)) << "looking took the picture";
    EXPECT_EQ(ahead.AtSize(picture.width, picture.height), nullptr) << "shown after it was taken";
}

TEST(LaunchPictureTest, PixelsBecomeTheWindowsWordsOrAreRefusedWithAReason) {
    const RgbaImage opaque{2, 1, {0x11, 0x22, 0x33, 0xff, 0xaa, 0xbb, 0xcc, 0xff}};
    const RgbaImage seeThrough{2, 1, {0x11, 0x22, 0x33, 0xff, 0xaa, 0xbb, 0xcc, 0x80}};
    struct Case {
        std::string what;
        RgbaImage picture;
        PixelLayout layout;
        std::vector<std::uint32_t> words;  // empty: refused
    };
    const Case cases[] = {
        {"red high (X11 on PCs)", opaque, {0xff0000, 0xff00, 0xff}, {0x112233, 0xaabbcc}},
        {"blue high", opaque, {0xff, 0xff00, 0xff0000}, {0x332211, 0xccbbaa}},
        {"channels in the top bytes", opaque, {0xff000000, 0xff0000, 0xff00}, {0x11223300, 0xaabbcc00}},
        {"16-bit colour", opaque, {0xf800, 0x7e0, 0x1f}, {}},
        {"no masks", opaque, {0, 0, 0}, {}},
        {"a see-through pixel", seeThrough, {0xff0000, 0xff00, 0xff}, {}},
        {"pixels missing", RgbaImage{2, 2, {1, 2, 3, 255}}, {0xff0000, 0xff00, 0xff}, {}},
        {"no picture", RgbaImage{}, {0xff0000, 0xff00, 0xff}, {}},
    };
    for (const Case& c : cases) {
        std::vector<std::uint32_t> words;
        std::string why;
        const bool made = ToWindowWords(c.picture, c.layout, words, why);
        EXPECT_EQ(made, !c.words.empty()) << c.what;
        EXPECT_EQ(words, c.words) << c.what;
        EXPECT_EQ(why.empty(), made) << c.what << ": " << why;
    }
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
