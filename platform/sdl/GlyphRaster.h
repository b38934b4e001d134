#pragma once

// Glyphs rasterized with SDL2_ttf from the game's fonts. The desktop's atlas
// draws them on demand and the glyph bake writes them to files for the web,
// both through this one piece, so both show the same pixels.

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "engine/TextMesh.h"

typedef struct _TTF_Font TTF_Font;

namespace twinpath {

class Log;

// One glyph at a raster size: its box in raster pixels (the uv is left to
// whoever places it) and its picture, white with the glyph in the alpha.
struct RasterGlyph {
    bool known = false;  // a font gave its metrics; an unknown glyph shows nothing
    GlyphBox box;
    int width = 0, height = 0;
    std::vector<unsigned char> rgba;  // empty: nothing to draw (a space)
};

class GlyphRaster {
public:
    explicit GlyphRaster(Log& log);
    ~GlyphRaster();
    GlyphRaster(const GlyphRaster&) = delete;
    GlyphRaster& operator=(const GlyphRaster&) = delete;

    bool ok() const { return !fonts_.empty(); }
    // `px` is the raster size in pixels. The picture spans the font's whole
    // line height: its top row is the ascent above the baseline.
    RasterGlyph Rasterize(char32_t codepoint, int px, bool bold);
    // Of the main face at `px`; false without fonts.
    bool LineMetrics(int px, int& ascent, int& lineSkip);

private:
    struct FontFace {
        std::string file;
        bool bold;
        std::map<int, TTF_Font*> bySize;
    };
    TTF_Font* FontFor(char32_t c, int px, bool bold);
    TTF_Font* Open(FontFace& face, int px);

    Log& log_;
    std::vector<FontFace> fonts_;  // regular, bold, then fallbacks
};

}  // namespace twinpath
