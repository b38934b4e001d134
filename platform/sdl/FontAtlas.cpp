/*
 * Packs glyph bitmaps into one texture, row by row from the top left, with a pixel of space
 * between them. Glyph looks a box up or rasterizes it, reserves its place and queues its pixels;
 * Flush sends the queue to the texture and so must run before anything samples the new glyphs.
 * When a row no longer fits, the texture doubles in height, and at full size it is emptied and
 * filled afresh. Both raise the generation, since texture coordinates handed out earlier no longer
 * hold.
 */
#include "platform/sdl/FontAtlas.h"

#include <algorithm>
#include <cmath>

#include "platform/sdl/GlTextures.h"

namespace twinpath {

FontAtlas::FontAtlas(Log& log) : raster_(log) { texture_ = MakeAtlasTexture(kSize, height_); }

void FontAtlas::Grow() {
    // The glyphs so far move over to a taller texture; they keep their
    // pixel places, so only the v of their boxes changes.
    const int height = height_ * 2;
    const GLuint taller = MakeAtlasTexture(kSize, height);
    GLuint framebuffers[2] = {0, 0};
    glGenFramebuffers(2, framebuffers);
    glBindFramebuffer(GL_READ_FRAMEBUFFER, framebuffers[0]);
    glFramebufferTexture2D(GL_READ_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, texture_, 0);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, framebuffers[1]);
    glFramebufferTexture2D(GL_DRAW_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, taller, 0);
    // Source and target rectangles are equal, so pixels are copied one to one. Glyphs still
    // pending are not in the old texture, but their places stay valid and Flush writes them to the
    // new one.
    glBlitFramebuffer(0, 0, kSize, height_, 0, 0, kSize, height_, GL_COLOR_BUFFER_BIT, GL_NEAREST);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glDeleteFramebuffers(2, framebuffers);
    glDeleteTextures(1, &texture_);
    texture_ = taller;
    height_ = height;
    ++generation_;
}

FontAtlas::~FontAtlas() {
    if (texture_) glDeleteTextures(1, &texture_);
}

int FontAtlas::RasterSize(int pixelSize) const {
    // A 20 pixel size at scale 1.5 is rasterized at 30; at scale 0.05 it would come to 1 and is
    // raised to 4.
    return std::max(4, static_cast<int>(std::lround(pixelSize * scale_)));
}

float FontAtlas::Ascent(int pixelSize) {
    int ascent = 0, lineSkip = 0;
    // Metrics come in raster pixels and are divided back to reference pixels; if they cannot be
    // had, a size of 20 gets an ascent of 16.
    return raster_.LineMetrics(RasterSize(pixelSize), ascent, lineSkip) ? static_cast<float>(ascent) / scale_
                                                                         : pixelSize * 0.8f;
}

float FontAtlas::LineHeight(int pixelSize) {
    int ascent = 0, lineSkip = 0;
    return raster_.LineMetrics(RasterSize(pixelSize), ascent, lineSkip) ? static_cast<float>(lineSkip) / scale_
                                                                         : pixelSize * 1.2f;
}

GlyphBox FontAtlas::Glyph(char32_t codepoint, int pixelSize, bool bold) {
    const int px = RasterSize(pixelSize);
    // Keyed by raster size, so 20 at scale 1.5 and 30 at scale 1 share one entry, and a new scale
    // gets entries of its own.
    const auto key = std::make_tuple(codepoint, px, bold);
    // Boxes are kept with their atlas place in pixels.
    auto scaled = [&](GlyphBox g) {
        g.advance /= scale_;
        g.min /= scale_;
        g.max /= scale_;
        // Dividing by the present height keeps stored boxes valid after a Grow: a glyph at row 32
        // has v 0.5 in a height of 64 and 0.25 in 128.
        const Vec2 atlas(static_cast<float>(kSize), static_cast<float>(height_));
        g.uvMin /= atlas;
        g.uvMax /= atlas;
        return g;
    };
    if (auto it = glyphs_.find(key); it != glyphs_.end()) return scaled(it->second);
    const RasterGlyph glyph = raster_.Rasterize(codepoint, px, bold);
    GlyphBox box;
    if (!glyph.known) {
        // The empty box is stored too, so an unknown glyph is not rasterized at each request.
        glyphs_[key] = box;
        return box;
    }
    box.advance = glyph.box.advance;
    // A glyph with no pixels, or too large for even an empty atlas, keeps its advance but takes no
    // place.
    if (!glyph.rgba.empty() && glyph.width < kSize - 2 && glyph.height < kSize - 2) {
        if (penX_ + glyph.width + 1 >= kSize) {
            penX_ = 1;
            penY_ += rowHeight_ + 1;
            rowHeight_ = 0;
        }
        while (penY_ + glyph.height + 1 >= height_ && height_ < kSize) Grow();
        // Still no room means the height has reached kSize. From row 1 of the emptied atlas the
        // tallest glyph let in, 2045, ends within 2048.
        if (penY_ + glyph.height + 1 >= height_) {
            // Full: start over; glyphs are rasterized again as they are asked for.
            pending_.clear();
            ClearTexture(texture_, kSize, height_);
            ++generation_;
            glyphs_.clear();
            penX_ = penY_ = 1;
            rowHeight_ = 0;
        }
        pending_.push_back({penX_, penY_, glyph.width, glyph.height, glyph.rgba});
        box.min = glyph.box.min;
        box.max = glyph.box.max;
        box.uvMin = Vec2(static_cast<float>(penX_), static_cast<float>(penY_));
        box.uvMax = Vec2(static_cast<float>(penX_ + glyph.width), static_cast<float>(penY_ + glyph.height));
        penX_ += glyph.width + 1;
        rowHeight_ = std::max(rowHeight_, glyph.height);
    }
    glyphs_[key] = box;
    return scaled(box);
}

void FontAtlas::Flush() {
    if (pending_.empty()) return;
    glBindTexture(GL_TEXTURE_2D, texture_);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    for (const Pending& p : pending_)
        glTexSubImage2D(GL_TEXTURE_2D, 0, p.x, p.y, p.w, p.h, GL_RGBA, GL_UNSIGNED_BYTE, p.pixels.data());
    pending_.clear();
}

}  // namespace twinpath
