/*
 * Halves an RGBA picture by blending each 2 x 2 block, channel by channel, into one pixel.
 */
#include "platform/sdl/HalfSize.h"

#include <cstddef>

namespace twinpath {

namespace {
// Halfway between a and b in 8-bit fixed point, rounded.
int Blend(int a, int b) { return a + (((b - a) * 128 + 128) >> 8); }
}  // namespace

RgbaImage HalfSize(const RgbaImage& picture) {
    RgbaImage half;
    // A buffer shorter than its stated size is refused too, as the loops below read by width and
    // height alone.
    if (picture.width < 2 || picture.height < 2 ||
        picture.pixels.size() < static_cast<std::size_t>(picture.width) * picture.height * 4)
        return half;
    half.width = picture.width / 2;
    half.height = picture.height / 2;
    half.pixels.resize(static_cast<std::size_t>(half.width) * half.height * 4);
    const std::size_t stride = static_cast<std::size_t>(picture.width) * 4;
    std::uint8_t* out = half.pixels.data();
    for (int y = 0; y < half.height; ++y) {
        const std::uint8_t* top = picture.pixels.data() + static_cast<std::size_t>(2 * y) * stride;
        const std::uint8_t* bottom = top + stride;
        // Each blend rounds on its own: 10 and 13 give 12, 20 and 21 give 21, and those give 17,
        // where the plain average is 16.
        for (int x = 0; x < half.width; ++x, top += 8, bottom += 8)
            for (int c = 0; c < 4; ++c)
                *out++ = static_cast<std::uint8_t>(Blend(Blend(top[c], top[4 + c]), Blend(bottom[c], bottom[4 + c])));
    }
    return half;
}

}  // namespace twinpath
