#pragma once

#include "render/PictureSource.h"

namespace twinpath {

// A glyph atlas with no glyphs: texts lay out as nothing, the rest of the
// game draws. For a page built without baked glyphs.
class EmptyGlyphs : public GlyphAtlas {
public:
    bool ok() const override { return false; }
    void SetScale(float) override {}
    long generation() const override { return 0; }
    PictureId picture() const override { return 0; }
    GlyphBox Glyph(char32_t, int, bool) override { return {}; }
    float Ascent(int pixelSize) override { return static_cast<float>(pixelSize) * 0.8f; }
    float LineHeight(int pixelSize) override { return static_cast<float>(pixelSize) * 1.2f; }
};

}  // namespace twinpath
