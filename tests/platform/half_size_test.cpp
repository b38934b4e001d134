// The half-size copy of a picture must hold the very pixels the GL driver's
// first mipmap holds, or the title would change when it skips mipmaps.

#include <gtest/gtest.h>

#include <array>
#include <cstdint>

#include "platform/sdl/HalfSize.h"

namespace twinpath {
namespace {

RgbaImage Filled(int w, int h, std::uint8_t value) {
    RgbaImage p;
    p.width = w;
    p.height = h;
    p.pixels.assign(static_cast<std::size_t>(w) * h * 4, value);
    return p;
}

TEST(HalfSizeTest, EachPixelBlendsItsBlockAsTheDriverRounds) {
    // Top-left, top-right, bottom-left, bottom-right, and the result; the
    // odd sums are where a plain rounded mean of four differs.
    struct Case {
        std::array<std::uint8_t, 4> block;
        std::uint8_t expected;
    };
    const Case cases[] = {
        {{0, 0, 0, 0}, 0},          {{255, 255, 255, 255}, 255}, {{89, 89, 89, 90}, 90},
        {{86, 90, 90, 87}, 89},     {{100, 100, 101, 100}, 101}, {{0, 255, 0, 255}, 128},
        {{255, 0, 255, 0}, 128},    {{0, 0, 0, 1}, 1},           {{10, 11, 10, 11}, 11},
    };
    for (const Case& c : cases) {
        RgbaImage p = Filled(2, 2, 0);
        for (int i = 0; i < 4; ++i)
            for (int ch = 0; ch < 4; ++ch) p.pixels[i * 4 + ch] = c.block[i];
        const RgbaImage half = HalfSize(p);
        ASSERT_EQ(half.width, 1);
        ASSERT_EQ(half.height, 1);
        for (int ch = 0; ch < 4; ++ch)
            EXPECT_EQ(half.pixels[ch], c.expected)
                << "block " << int(c.block[0]) << " " << int(c.block[1]) << " " << int(c.block[2]) << " "
                << int(c.block[3]) << ", channel " << ch;
    }
}

TEST(HalfSizeTest, BlocksStayInTheirPlaceAndChannelsApart) {
    // 4 x 2: two blocks side by side, each channel its own value.
    RgbaImage p = Filled(4, 2, 0);
    for (int y = 0; y < 2; ++y)
        for (int x = 0; x < 4; ++x) {
            std::uint8_t* px = &p.pixels[(y * 4 + x) * 4];
            const std::uint8_t base = x < 2 ? 10 : 200;
            px[0] = base;
            px[1] = base + 1;
            px[2] = base + 2;
            px[3] = 255;
        }
    const RgbaImage half = HalfSize(p);
    ASSERT_EQ(half.width, 2);
    ASSERT_EQ(half.height, 1);
    EXPECT_EQ((std::vector<std::uint8_t>{10, 11, 12, 255, 200, 201, 202, 255}), half.pixels);
}

TEST(HalfSizeTest, OddEdgesAreDroppedAndUnusablePicturesGiveNothing) {
    const RgbaImage odd = HalfSize(Filled(5, 3, 7));
    EXPECT_EQ(odd.width, 2);
    EXPECT_EQ(odd.height, 1);
    EXPECT_EQ(odd.pixels.size(), 2u * 1 * 4);

    RgbaImage truncated = Filled(4, 4, 7);
    truncated.pixels.resize(10);
    for (const RgbaImage& bad : {Filled(1, 8, 7), Filled(8, 1, 7), Filled(0, 0, 7), truncated}) {
        const RgbaImage half = HalfSize(bad);
        EXPECT_EQ(half.width, 0);
        EXPECT_TRUE(half.pixels.empty());
    }
}

}  // namespace
}  // namespace twinpath
