// Picture files that cannot be read are refused with a reason, and a
// picture is only halved while it stays as large as it is drawn. (That the
// levels are the GL's own is a render test: it needs a GL.)

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <unistd.h>
#include <string>
#include <vector>

#include "platform/sdl/ImageFile.h"
#include "tests/platform/PictureLevels.h"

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

    fs::path folder;
};

TEST_F(ImageFileTest, DamagedOrUnfitFilesAreRefusedWithAReason) {
    std::vector<std::uint8_t> pixels;
    const std::string good = NoisePicture(folder, 40, 30, pixels);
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

}  // namespace
}  // namespace twinpath
