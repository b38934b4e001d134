/*
 * Turns single characters into RGBA pictures with layout boxes, using SDL2_ttf on whichever fonts
 * of a fixed list the machine has. The constructor starts the library and notes the files that
 * exist; no font is opened until a size is asked for. Each face then keeps its fonts by pixel size
 * until the destructor closes them. Rasterize picks a font through FontFor, while LineMetrics
 * keeps to the first face, so its numbers do not depend on which face a character comes from.
 */
#include "platform/sdl/GlyphRaster.h"

#include <SDL.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <fstream>

#include "engine/Log.h"

namespace twinpath {

namespace {
bool Exists(const std::string& path) { return std::ifstream(path).good(); }
}  // namespace

GlyphRaster::GlyphRaster(Log& log) : log_(log) {
    // Returning early leaves `fonts_` empty, which makes ok() and LineMetrics false and every
    // glyph unknown.
    if (!TTF_WasInit() && TTF_Init() != 0) {
        log_.Warn(std::string("Cannot start the font renderer: ") + TTF_GetError());
        return;
    }
    // Order matters: the first file found is the main face, and FontFor searches in this order.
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
}

GlyphRaster::~GlyphRaster() {
    for (FontFace& f : fonts_)
        for (auto& [px, font] : f.bySize) TTF_CloseFont(font);
}

TTF_Font* GlyphRaster::Open(FontFace& face, int px) {
    auto it = face.bySize.find(px);
    if (it != face.bySize.end()) return it->second;
    TTF_Font* font = TTF_OpenFont(face.file.c_str(), px);
    // A failed open is stored as null too, so the same size is not tried from disk again.
    face.bySize[px] = font;
    return font;
}

TTF_Font* GlyphRaster::FontFor(char32_t c, int px, bool bold) {
    // The preferred weight first, then any face that has the character.
    for (int pass = 0; pass < 2; ++pass)
        for (FontFace& face : fonts_) {
            // A bold character missing from the bold face fails pass 0 there; pass 1 then starts
            // from the first face, whatever its weight.
            if (pass == 0 && face.bold != bold) continue;
            TTF_Font* font = Open(face, px);
            if (font && TTF_GlyphIsProvided32(font, static_cast<Uint32>(c))) return font;
        }
    return fonts_.empty() ? nullptr : Open(fonts_[0], px);
}

bool GlyphRaster::LineMetrics(int px, int& ascent, int& lineSkip) {
    TTF_Font* font = fonts_.empty() ? nullptr : Open(fonts_[0], px);
    if (!font) return false;
    ascent = TTF_FontAscent(font);
    lineSkip = TTF_FontLineSkip(font);
    return true;
}

RasterGlyph GlyphRaster::Rasterize(char32_t codepoint, int px, bool bold) {
    RasterGlyph out;
    TTF_Font* font = FontFor(codepoint, px, bold);
    int minx = 0, maxx = 0, miny = 0, maxy = 0, advance = 0;
    if (!font || TTF_GlyphMetrics32(font, static_cast<Uint32>(codepoint), &minx, &maxx, &miny, &maxy, &advance) != 0)
        return out;
    // Set before the picture is made, so a glyph without pixels still carries its advance.
    out.known = true;
    out.box.advance = static_cast<float>(advance);
    SDL_Surface* raw = TTF_RenderGlyph32_Blended(font, static_cast<Uint32>(codepoint), SDL_Color{255, 255, 255, 255});
    SDL_Surface* glyph = raw ? SDL_ConvertSurfaceFormat(raw, SDL_PIXELFORMAT_ABGR8888, 0) : nullptr;
    if (raw) SDL_FreeSurface(raw);
    if (glyph && glyph->w > 0 && glyph->h > 0) {
        out.width = glyph->w;
        out.height = glyph->h;
        out.rgba.resize(static_cast<std::size_t>(glyph->w) * glyph->h * 4);
        SDL_LockSurface(glyph);
        for (int y = 0; y < glyph->h; ++y) {
            // Copied row by row because `pitch` may be larger than the `w * 4` bytes in use.
            const auto* src = static_cast<const unsigned char*>(glyph->pixels) + y * glyph->pitch;
            std::copy_n(src, glyph->w * 4, out.rgba.data() + static_cast<std::size_t>(y) * glyph->w * 4);
        }
        SDL_UnlockSurface(glyph);
        const float ascent = static_cast<float>(TTF_FontAscent(font));
        // The baseline is y = 0 with y upwards: an ascent of 30 and a height of 38 give a box from
        // -8 to 30.
        out.box.min = Vec2(0, ascent - static_cast<float>(glyph->h));
        out.box.max = Vec2(static_cast<float>(glyph->w), ascent);
    }
    if (glyph) SDL_FreeSurface(glyph);
    return out;
}

}  // namespace twinpath
