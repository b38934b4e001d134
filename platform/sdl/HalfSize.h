#pragma once

#include "platform/sdl/ImageFile.h"

namespace twinpath {

// The picture at half its width and height, each pixel made from the 2 x 2
// block it covers the way the GL driver makes a picture's first mipmap (two
// rounded 8-bit blends, along the row first): drawn 1:1 it shows what the
// full picture drawn at half size through its mipmaps shows, without
// building them. An odd last row or column is left out; a picture smaller
// than 2 x 2 gives an empty one.
RgbaImage HalfSize(const RgbaImage& picture);

}  // namespace twinpath
