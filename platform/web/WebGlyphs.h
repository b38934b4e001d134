#pragma once

#include <memory>

#include "render/PictureSource.h"

namespace twinpath {

class Log;

// The page's glyph atlas, made with the first text drawn.
std::unique_ptr<GlyphAtlas> MakeWebGlyphs(Log& log);

}  // namespace twinpath
