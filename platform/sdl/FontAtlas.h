#pragma once

// Glyphs rasterized with SDL2_ttf into one atlas texture, on demand. Sizes
// asked for in reference pixels are rasterized at the canvas scale, so text
// stays sharp at any window size.

#include <epoxy/gl.h>

#include <map>
#include <string>
#include <tuple>
#include <vector>

#include "engine/TextMesh.h"

typedef struct _TTF_Font TTF_Font;

namespace twinpath {

class Log;

class FontAtlas : public GlyphSource {
public:
    explicit FontAtlas(Log& log);
    ~FontAtlas() override;
    bool ok() const { return !fonts_.empty(); }

    void SetScale(float scale) { scale_ = scale > 0.05f ? scale : 0.05f; }
    GlyphBox Glyph(char32_t codepoint, int pixelSize, bool bold) override;
    float Ascent(int pixelSize) override;
    float LineHeight(int pixelSize) override;

    GLuint texture() const { return texture_; }
    // Uploads glyphs rasterized since the last call.
    void Flush();

private:
    struct FontFace {
        std::string file;
        bool bold;
        std::map<int, TTF_Font*> bySize;
    };
    TTF_Font* FontFor(char32_t c, int px, bool bold);
    TTF_Font* Open(FontFace& face, int px);
    int RasterSize(int pixelSize) const;

    Log& log_;
    std::vector<FontFace> fonts_;  // regular, bold, then fallbacks
    std::map<std::tuple<char32_t, int, bool>, GlyphBox> glyphs_;  // at raster size
    static constexpr int kSize = 2048;
    std::vector<unsigned char> pixels_;  // RGBA
    int penX_ = 1, penY_ = 1, rowHeight_ = 0;
    bool dirty_ = false;
    GLuint texture_ = 0;
    float scale_ = 1.0f;
};

}  // namespace twinpath
