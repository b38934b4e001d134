#include "platform/sdl/FontAtlas.h"

#include <SDL.h>
#include <SDL_ttf.h>

#include <cmath>
#include <fstream>

#include "engine/Log.h"

namespace twinpath {

namespace {
bool Exists(const std::string& path) { return std::ifstream(path).good(); }
}  // namespace

FontAtlas::FontAtlas(Log& log) : log_(log) {
    if (!TTF_WasInit() && TTF_Init() != 0) {
        log_.Warn(std::string("Cannot start the font renderer: ") + TTF_GetError());
        return;
    }
    const std::pair<const char*, bool> candidates[] = {
        {"/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf", false},
        {"/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf", true},
        {"/usr/share/fonts/truetype/wqy/wqy-microhei.ttc", false},
        {"/usr/share/fonts/truetype/ancient-scripts/Symbola_hint.ttf", false},
        {"/usr/share/fonts/truetype/noto/NotoSansSymbols2-Regular.ttf", false},
    };
    for (auto& [file, bold] : candidates)
        if (Exists(file)) fonts_.push_back({file, bold, {}});
    if (fonts_.empty()) log_.Warn("No font found; texts are not drawn");
    texture_ = MakeTexture(height_);
}

GLuint FontAtlas::MakeTexture(int height) {
    GLuint t = 0;
    glGenTextures(1, &t);
    glBindTexture(GL_TEXTURE_2D, t);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, kSize, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
    // Sampled like every picture (one level, so the mipmap filter never
    // applies): one way of sampling fewer for a software GL to build for.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAX_LEVEL, 0);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    Clear(t, height);
    return t;
}

void FontAtlas::Grow() {
    // The glyphs so far move over to a taller texture; they keep their
    // pixel places, so only the v of their boxes changes.
    const int height = height_ * 2;
    const GLuint taller = MakeTexture(height);
    GLuint framebuffers[2] = {0, 0};
    glGenFramebuffers(2, framebuffers);
    glBindFramebuffer(GL_READ_FRAMEBUFFER, framebuffers[0]);
    glFramebufferTexture2D(GL_READ_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, texture_, 0);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, framebuffers[1]);
    glFramebufferTexture2D(GL_DRAW_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, taller, 0);
    glBlitFramebuffer(0, 0, kSize, height_, 0, 0, kSize, height_, GL_COLOR_BUFFER_BIT, GL_NEAREST);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glDeleteFramebuffers(2, framebuffers);
    glDeleteTextures(1, &texture_);
    texture_ = taller;
    height_ = height;
    ++generation_;
}

FontAtlas::~FontAtlas() {
    for (FontFace& f : fonts_)
        for (auto& [px, font] : f.bySize) TTF_CloseFont(font);
    if (texture_) glDeleteTextures(1, &texture_);
}

TTF_Font* FontAtlas::Open(FontFace& face, int px) {
    auto it = face.bySize.find(px);
    if (it != face.bySize.end()) return it->second;
    TTF_Font* font = TTF_OpenFont(face.file.c_str(), px);
    face.bySize[px] = font;
    return font;
}

TTF_Font* FontAtlas::FontFor(char32_t c, int px, bool bold) {
    // The preferred weight first, then any face that has the character.
    for (int pass = 0; pass < 2; ++pass)
        for (FontFace& face : fonts_) {
            if (pass == 0 && face.bold != bold) continue;
            TTF_Font* font = Open(face, px);
            if (font && TTF_GlyphIsProvided32(font, static_cast<Uint32>(c))) return font;
        }
    return fonts_.empty() ? nullptr : Open(fonts_[0], px);
}

int FontAtlas::RasterSize(int pixelSize) const {
    return std::max(4, static_cast<int>(std::lround(pixelSize * scale_)));
}

float FontAtlas::Ascent(int pixelSize) {
    const int px = RasterSize(pixelSize);
    TTF_Font* font = fonts_.empty() ? nullptr : Open(fonts_[0], px);
    return font ? static_cast<float>(TTF_FontAscent(font)) / scale_ : pixelSize * 0.8f;
}

float FontAtlas::LineHeight(int pixelSize) {
    const int px = RasterSize(pixelSize);
    TTF_Font* font = fonts_.empty() ? nullptr : Open(fonts_[0], px);
    return font ? static_cast<float>(TTF_FontLineSkip(font)) / scale_ : pixelSize * 1.2f;
}

GlyphBox FontAtlas::Glyph(char32_t codepoint, int pixelSize, bool bold) {
    const int px = RasterSize(pixelSize);
    const auto key = std::make_tuple(codepoint, px, bold);
    // Boxes are kept with their atlas place in pixels.
    auto scaled = [&](GlyphBox g) {
        g.advance /= scale_;
        g.min /= scale_;
        g.max /= scale_;
        const Vec2 atlas(static_cast<float>(kSize), static_cast<float>(height_));
        g.uvMin /= atlas;
        g.uvMax /= atlas;
        return g;
    };
    if (auto it = glyphs_.find(key); it != glyphs_.end()) return scaled(it->second);
    GlyphBox box;
    TTF_Font* font = FontFor(codepoint, px, bold);
    int minx = 0, maxx = 0, miny = 0, maxy = 0, advance = 0;
    if (!font || TTF_GlyphMetrics32(font, static_cast<Uint32>(codepoint), &minx, &maxx, &miny, &maxy, &advance) != 0) {
        glyphs_[key] = box;
        return box;
    }
    box.advance = static_cast<float>(advance);
    SDL_Surface* raw = TTF_RenderGlyph32_Blended(font, static_cast<Uint32>(codepoint), SDL_Color{255, 255, 255, 255});
    SDL_Surface* glyph = raw ? SDL_ConvertSurfaceFormat(raw, SDL_PIXELFORMAT_ABGR8888, 0) : nullptr;
    if (raw) SDL_FreeSurface(raw);
    if (glyph && glyph->w > 0 && glyph->h > 0 && glyph->w < kSize - 2 && glyph->h < kSize - 2) {
        if (penX_ + glyph->w + 1 >= kSize) {
            penX_ = 1;
            penY_ += rowHeight_ + 1;
            rowHeight_ = 0;
        }
        while (penY_ + glyph->h + 1 >= height_ && height_ < kSize) Grow();
        if (penY_ + glyph->h + 1 >= height_) {
            // Full: start over; glyphs are rasterized again as they are asked for.
            pending_.clear();
            Clear(texture_, height_);
            ++generation_;
            glyphs_.clear();
            penX_ = penY_ = 1;
            rowHeight_ = 0;
        }
        Pending upload{penX_, penY_, glyph->w, glyph->h, {}};
        upload.pixels.resize(static_cast<std::size_t>(glyph->w) * glyph->h * 4);
        SDL_LockSurface(glyph);
        for (int y = 0; y < glyph->h; ++y) {
            const auto* src = static_cast<const unsigned char*>(glyph->pixels) + y * glyph->pitch;
            std::copy_n(src, glyph->w * 4, upload.pixels.data() + static_cast<std::size_t>(y) * glyph->w * 4);
        }
        SDL_UnlockSurface(glyph);
        pending_.push_back(std::move(upload));
        // The rendered surface spans the font's full line height: the top
        // row is the ascent above the baseline.
        const float ascent = static_cast<float>(TTF_FontAscent(font));
        box.min = Vec2(0, ascent - static_cast<float>(glyph->h));
        box.max = Vec2(static_cast<float>(glyph->w), ascent);
        box.uvMin = Vec2(static_cast<float>(penX_), static_cast<float>(penY_));
        box.uvMax = Vec2(static_cast<float>(penX_ + glyph->w), static_cast<float>(penY_ + glyph->h));
        penX_ += glyph->w + 1;
        rowHeight_ = std::max(rowHeight_, glyph->h);
    }
    if (glyph) SDL_FreeSurface(glyph);
    glyphs_[key] = box;
    return scaled(box);
}

void FontAtlas::Clear(GLuint texture, int height) {
    // In bands, so no copy of the whole atlas is ever held in memory.
    constexpr int kBand = 64;
    const std::vector<unsigned char> zeros(static_cast<std::size_t>(kSize) * kBand * 4, 0);
    glBindTexture(GL_TEXTURE_2D, texture);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    for (int y = 0; y < height; y += kBand)
        glTexSubImage2D(GL_TEXTURE_2D, 0, 0, y, kSize, kBand, GL_RGBA, GL_UNSIGNED_BYTE, zeros.data());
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
