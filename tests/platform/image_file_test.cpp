// Pictures are decoded in bands into the mipmap levels they are drawn
// from; those levels must be the GL's own, texel for texel, or the screen
// would change wherever a picture is drawn smaller than its file.

#include <epoxy/gl.h>
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <random>
#include <unistd.h>
#include <string>
#include <vector>

#include "engine/Engine.h"
#include "platform/sdl/ImageFile.h"
#include "resources/AssetManifest.h"
#include "state/GameNames.h"
#include "tests/support/OffscreenWindow.h"

namespace twinpath {
namespace {

namespace fs = std::filesystem;

class ImageFileTest : public ::testing::Test {
protected:
    void SetUp() override {
        folder = fs::temp_directory_path() / ("twinpath_images_" + std::to_string(::getpid()));
        fs::create_directories(folder);
    }
    void TearDown() override { fs::remove_all(folder); }

    // A picture of noise: no smooth area hides a rounding difference.
    std::string NoisePicture(int width, int height, std::vector<std::uint8_t>& pixels) {
        std::mt19937 random(static_cast<unsigned>(width * 7919 + height));
        pixels.resize(static_cast<std::size_t>(width) * height * 4);
        for (auto& p : pixels) p = static_cast<std::uint8_t>(random() & 255);
        const std::string path = (folder / (std::to_string(width) + "x" + std::to_string(height) + ".png")).string();
        EXPECT_TRUE(WritePng(path, width, height, pixels));
        return path;
    }

    // Levels `first` to `last` as ReadPngLevels hands them out, each whole.
    std::vector<std::vector<std::uint8_t>> Levels(const std::string& path, int width, int height, int first,
                                                  int last, int bandRows, std::string& error) {
        std::vector<std::vector<std::uint8_t>> levels(static_cast<std::size_t>(last - first + 1));
        std::vector<int> nextRow(levels.size(), 0);
        const bool read = ReadPngLevels(
            path, first, last, bandRows,
            [&](int level, int y, int rows, const std::uint8_t* pixels) {
                const int w = std::max(1, width >> (first + level));
                EXPECT_EQ(y, nextRow[level]) << "bands come in order, each row once";
                nextRow[level] = y + rows;
                levels[level].insert(levels[level].end(), pixels, pixels + static_cast<std::size_t>(w) * rows * 4);
                return true;
            },
            error);
        if (!read) return {};
        for (std::size_t i = 0; i < levels.size(); ++i)
            EXPECT_EQ(nextRow[i], std::max(1, height >> (first + static_cast<int>(i))));
        return levels;
    }

    fs::path folder;
};

TEST_F(ImageFileTest, LevelsAreTheGlsOwnMipmapLevels) {
    Log log;
    log.SetQuiet(true);
    std::string error;
    auto window = OpenOffscreenWindow(log, error);
    if (!window) GTEST_SKIP() << "no OpenGL 3.3 context here: " << error;
    // Even sides (2 x 2 averages), odd ones (the GL's filtered samples),
    // a side that reaches 1 long before the other, and the game's sizes.
    const int sizes[][2] = {{64, 32}, {37, 23}, {1, 7}, {220, 270}, {1160, 280}, {1080, 1920}};
    for (const auto& size : sizes) {
        const int w = size[0], h = size[1];
        SCOPED_TRACE(std::to_string(w) + "x" + std::to_string(h));
        std::vector<std::uint8_t> pixels;
        const std::string path = NoisePicture(w, h, pixels);
        GLuint texture = 0;
        glGenTextures(1, &texture);
        glBindTexture(GL_TEXTURE_2D, texture);
        glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
        glPixelStorei(GL_PACK_ALIGNMENT, 1);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, w, h, 0, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
        glGenerateMipmap(GL_TEXTURE_2D);
        const int last = MipmapLevels(w, h);
        const auto all = Levels(path, w, h, 0, last, 7, error);
        ASSERT_EQ(all.size(), static_cast<std::size_t>(last + 1)) << error;
        EXPECT_EQ(all[0], pixels);
        for (int level = 1; level <= last; ++level) {
            std::vector<std::uint8_t> gl(static_cast<std::size_t>(std::max(1, w >> level)) * std::max(1, h >> level) * 4);
            glGetTexImage(GL_TEXTURE_2D, level, GL_RGBA, GL_UNSIGNED_BYTE, gl.data());
            EXPECT_EQ(all[level], gl) << "level " << level;
        }
        // Starting lower down gives the same levels, in bands of any height.
        if (last >= 2) {
            const auto lower = Levels(path, w, h, 2, last, 64, error);
            ASSERT_EQ(lower.size(), static_cast<std::size_t>(last - 1)) << error;
            for (int level = 2; level <= last; ++level) EXPECT_EQ(lower[level - 2], all[level]) << "level " << level;
        }
        glDeleteTextures(1, &texture);
    }
}

TEST_F(ImageFileTest, DamagedOrUnfitFilesAreRefusedWithAReason) {
    std::vector<std::uint8_t> pixels;
    const std::string good = NoisePicture(40, 30, pixels);
    std::ifstream in(good, std::ios::binary);
    const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    auto file = [&](const std::string& name, const std::string& content) {
        const std::string path = (folder / name).string();
        std::ofstream(path, std::ios::binary) << content;
        return path;
    };
    // A header that claims a picture too wide to allocate for.
    std::string wide = bytes;
    wide[16] = 0, wide[17] = 0, wide[18] = 0x30, wide[19] = 0x00;  // 12288 wide
    const struct {
        const char* what;
        std::string path;
        int first, last;
    } cases[] = {
        {"missing", (folder / "none.png").string(), 0, 0},
        {"not a picture", file("text.png", "hello, not a picture at all"), 0, 0},
        {"cut off in its pixels", file("cut.png", bytes.substr(0, bytes.size() / 2)), 0, 0},
        {"too wide", file("wide.png", wide), 0, 0},
        {"fewer levels than asked", good, 0, MipmapLevels(40, 30) + 1},
        {"levels the wrong way round", good, 2, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        std::string error;
        long rows = 0;
        EXPECT_FALSE(ReadPngLevels(c.path, c.first, c.last, 8,
                                   [&](int, int, int n, const std::uint8_t*) {
                                       rows += n;
                                       return true;
                                   },
                                   error));
        EXPECT_FALSE(error.empty());
    }
    // The receiver can stop the reading.
    std::string error;
    int bands = 0;
    EXPECT_FALSE(ReadPngLevels(good, 0, 0, 8, [&](int, int, int, const std::uint8_t*) { return ++bands < 2; }, error));
    EXPECT_EQ(bands, 2);
}

TEST(ExactHalvingsTest, HalvesWhileEvenAndStillAtLeastTheDrawnSize) {
    const struct {
        int width, height;
        float drawnW, drawnH;
        int halvings;
    } cases[] = {
        {1080, 1920, 540, 960, 1},      // a full-screen picture on a half-size window
        {1080, 1920, 540.0004f, 960, 1},  // a rounding error above still fits
        {1080, 1920, 541, 960, 0},
        {1080, 1920, 1227, 2181, 0},    // drawn larger than the file
        {1080, 1920, 270, 100, 2},
        {220, 270, 20, 20, 1},          // 110 x 135 has an odd side
        {1080, 1920, 0, 960, 0},        // no drawn size known
    };
    for (const auto& c : cases)
        EXPECT_EQ(ExactHalvings(c.width, c.height, c.drawnW, c.drawnH), c.halvings)
            << c.width << "x" << c.height << " drawn " << c.drawnW << "x" << c.drawnH;
}

// A picture first drawn small is held small; drawn larger later, it must
// show exactly as it does when drawn that large from the start.
TEST(PictureSizeTest, APictureDrawnLargerLaterLooksAsIfDrawnLargeFromTheStart) {
    Log log;
    log.SetQuiet(true);
    std::string error;
    auto draw = [&](const std::vector<Vec2>& sizes) {
        MemoryStore store;
        Engine engine(log, store, 3);
        auto backend = OpenOffscreenWindow(log, error);
        if (!backend) return std::vector<std::uint8_t>{};
        RegisterAssetManifest(engine.resources, AssetDirectory(), log);
        GameObject* canvas = engine.CreateObject("Canvas");
        canvas->AddComponent<Canvas>();
        canvas->AddComponent<RectTransform>();
        GameObject* picture = engine.CreateObject("Picture", canvas);
        auto* rt = picture->AddComponent<RectTransform>();
        picture->AddComponent<Image>()->sprite = engine.resources.Load<Sprite>(ResourcePath::Splash);
        for (Vec2 size : sizes) {
            rt->size = size;
            backend->DrawOnce(engine);
        }
        return backend->Capture();
    };
    const std::vector<std::uint8_t> direct = draw({Vec2(1080, 1920)});
    if (direct.empty()) GTEST_SKIP() << "no OpenGL 3.3 context here: " << error;
    EXPECT_EQ(draw({Vec2(270, 480), Vec2(1080, 1920)}), direct);
    // And smaller again afterwards, past where it was held without levels.
    EXPECT_EQ(draw({Vec2(1080, 1920), Vec2(300, 500)}), draw({Vec2(300, 500)}));
}

}  // namespace
}  // namespace twinpath
