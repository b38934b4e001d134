#pragma once

// The title picture put straight on a new window through the window system,
// before the GL driver has loaded, as a phone shows an app's launch screen:
// the player sees the title at once, and the GL's first frame, which shows
// the same pixels, replaces it unseen.

#include <cstdint>
#include <string>
#include <vector>

#include "platform/sdl/ImageFile.h"

struct SDL_Window;

namespace twinpath {

// How a window stores a pixel in a 32-bit word: where red, green and blue go.
struct PixelLayout {
    std::uint32_t redMask = 0, greenMask = 0, blueMask = 0;
};

// The picture (RGBA, top row first) as the window's words. False, with the
// reason, when a mask is not 8 bits in a row or a pixel is not opaque: a
// window shows no see-through pixel the way the GL would blend it.
bool ToWindowWords(const RgbaImage& picture, const PixelLayout& layout, std::vector<std::uint32_t>& words,
                   std::string& why);

// Puts the picture on the window and waits until the display has it. False,
// with the reason, where it cannot: not an X11 window, a window of another
// size in pixels, or pixels other than 24-bit colour.
bool PutLaunchPicture(SDL_Window* window, const RgbaImage& picture, std::string& why);

}  // namespace twinpath
