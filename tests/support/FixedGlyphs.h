#pragma once

#include "engine/TextMesh.h"

namespace twinpath {

// Glyphs of a fixed-pitch font for text layout tests: 10 pixels per
// character, line feeds none.
class FixedGlyphs : public GlyphSource {
public:
    GlyphBox Glyph(char32_t, int, bool) override { return {10, {0, 0}, {8, 12}, {0, 0}, {1, 1}}; }
    float Ascent(int) override { return 12; }
    float LineHeight(int) override { return 16; }
};

}  // namespace twinpath
