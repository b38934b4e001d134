#pragma once

// Glyphs rasterized with SDL2_ttf into one atlas texture, on demand. Sizes
// asked for in reference pixels are rasterized at the canvas scale, so text
// stays sharp at any window size.

#include <map>
#include <tuple>
#include <vector>

#include "engine/TextMesh.h"
#include "platform/sdl/Gl.h"
#include "platform/sdl/GlyphRaster.h"
#include "render/PictureSource.h"

namespace twinpath {

class Log;

class FontAtlas : public GlyphAtlas {
public:
    explicit FontAtlas(Log& log);
    ~FontAtlas() override;
    bool ok() const override { return raster_.ok(); }

    void SetScale(float scale) override { scale_ = scale > 0.05f ? scale : 0.05f; }
    GlyphBox Glyph(char32_t codepoint, int pixelSize, bool bold) override;
    float Ascent(int pixelSize) override;
    float LineHeight(int pixelSize) override;

    // The atlas's texture, which a grown atlas replaces.
    PictureId picture() const override { return texture_; }
    long generation() const override { return generation_; }
    // Uploads glyphs rasterized since the last call.
    void Flush() override;

private:
    int RasterSize(int pixelSize) const;
    void Grow();

    GlyphRaster raster_;
    std::map<std::tuple<char32_t, int, bool>, GlyphBox> glyphs_;  // at raster size
    // As wide as it may grow tall; it starts short and doubles as needed
    // (a screen's labels take some 40 rows at 540 x 960, 90 at twice that;
    // doubling keeps every glyph's v exact, so none moves by a rounding).
    static constexpr int kSize = 2048;
    int height_ = 64;
    long generation_ = 0;
    // Glyphs rasterized but not yet uploaded; the atlas itself lives only
    // in the texture.
    struct Pending {
        int x, y, w, h;
        std::vector<unsigned char> pixels;  // RGBA
    };
    std::vector<Pending> pending_;
    int penX_ = 1, penY_ = 1, rowHeight_ = 0;
    GLuint texture_ = 0;
    float scale_ = 1.0f;
};

}  // namespace twinpath
