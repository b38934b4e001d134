#pragma once

#include <memory>

#include "render/PictureSource.h"

namespace twinpath {

class Log;

// The glyph atlas where the baked glyphs are not used: none, texts are
// left out.
std::unique_ptr<GlyphAtlas> MakeWebGlyphs(Log& log);

}  // namespace twinpath
