/*
 * Turns text and single glyphs into coverage masks with SDL_ttf, then trims, grows, scales and
 * paints those masks onto images. A request passes through a cache of opened fonts, is rendered to
 * an SDL surface and copied into an Image whose four channels all hold the coverage. The cache,
 * the table of found files and the started flag are shared between threads, so the functions that
 * use them take one lock, while the mask operations work on their arguments alone. InitText has to
 * run before the first font is opened, and ShutdownText closes the cached fonts before it stops
 * SDL_ttf.
 */
#include "assets/Text.h"

#include <SDL2/SDL.h>
#include <SDL2/SDL_ttf.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <map>
#include <mutex>
#include <sys/stat.h>
#include <utility>
#include <vector>

namespace twinpath::artgen {

namespace {

// FreeType faces are not thread-safe; the generators run in parallel, so
// every call into SDL_ttf goes through this lock.
std::mutex g_ttfLock;
bool g_started = false;
// Opened fonts by face and pixel size. A null entry records an open that failed, so it is not
// tried again until ShutdownText clears the map.
std::map<std::pair<Font, int>, TTF_Font*> g_open;
// The file chosen for each face, with an empty string when none was found. ShutdownText leaves
// this map alone, so a later start reuses the earlier search.
std::map<Font, std::string> g_files;

// True for whatever stat can reach, directories included; whether the file is a usable font shows
// only when Open loads it.
bool Exists(const std::string& path) {
    struct stat st {};
    return stat(path.c_str(), &st) == 0;
}

// Files to try for a face, in order of preference. The table is built on the first call and lives
// until exit, so the returned reference stays valid. The two folder strings must come before it
// because its rows are built from them. A new Font value needs a row here, since at() throws for a
// missing key.
const std::vector<std::string>& Candidates(Font f) {
    static const std::string noto = "/usr/share/fonts/truetype/noto/";
    static const std::string dejavu = "/usr/share/fonts/truetype/dejavu/";
    static const std::map<Font, std::vector<std::string>> table = {
        {Font::Sans, {noto + "NotoSans-Bold.ttf", dejavu + "DejaVuSans-Bold.ttf"}},
        {Font::Display, {noto + "NotoSansDisplay-Bold.ttf", noto + "NotoSans-Bold.ttf", dejavu + "DejaVuSans-Bold.ttf"}},
        {Font::Serif, {noto + "NotoSerifDisplay-Bold.ttf", noto + "NotoSerif-Bold.ttf", dejavu + "DejaVuSerif-Bold.ttf"}},
        {Font::Symbols,
         {"/usr/share/fonts/truetype/ancient-scripts/Symbola_hint.ttf", "/usr/share/fonts/truetype/ancient-scripts/Symbola.ttf",
          noto + "NotoSansSymbols2-Regular.ttf", dejavu + "DejaVuSans.ttf"}},
        {Font::Mahjong,
         {noto + "NotoSansSymbols2-Regular.ttf", "/usr/share/fonts/truetype/ancient-scripts/Symbola_hint.ttf",
          "/usr/share/fonts/truetype/ancient-scripts/Symbola.ttf"}},
        {Font::Cjk,
         {"/usr/share/fonts/truetype/wqy/wqy-microhei.ttc", "/usr/share/fonts/truetype/wqy/wqy-zenhei.ttc",
          "/usr/share/fonts/opentype/noto/NotoSansCJK-Bold.ttc", "/usr/share/fonts/opentype/noto/NotoSansCJK-Regular.ttc",
          "/usr/share/fonts/truetype/arphic/uming.ttc"}},
    };
    return table.at(f);
}

// Caller holds g_ttfLock.
TTF_Font* Open(Font f, int size) {
    // Each size is a separate TTF_Font, so one face drawn at 112 and 103 pixels takes two entries,
    // both resolved from the same file.
    auto key = std::make_pair(f, size);
    auto it = g_open.find(key);
    if (it != g_open.end()) return it->second;
    TTF_Font* font = nullptr;
    // The file search runs once per face. Storing even an empty result keeps the warning to one
    // line per face, however many sizes are asked for later.
    const std::string file = [&] {
        auto known = g_files.find(f);
        if (known != g_files.end()) return known->second;
        std::string found;
        for (const std::string& c : Candidates(f))
            if (Exists(c)) { found = c; break; }
        if (found.empty()) std::fprintf(stderr, "twinpath_artgen: warning: no font found for face %d\n", static_cast<int>(f));
        g_files[f] = found;
        return found;
    }();
    if (!file.empty()) font = TTF_OpenFont(file.c_str(), size);
    if (font) TTF_SetFontHinting(font, TTF_HINTING_LIGHT);
    // Stored even when null, so that a missing font costs one lookup per request from then on. The
    // cache owns the pointer; callers must not close it.
    g_open[key] = font;
    return font;
}

// Takes ownership of the surface and frees it on each path. A null surface, which is how SDL_ttf
// reports a failed render, becomes a 1x1 picture, so callers need no error branch.
Image FromSurface(SDL_Surface* s) {
    if (!s) return Image(1, 1);
    // RGBA32 fixes the byte order in memory whatever the machine's endianness, which is why byte 3
    // of each pixel below is the alpha.
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(s, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(s);
    if (!rgba) return Image(1, 1);
    Image img(rgba->w, rgba->h);
    for (int y = 0; y < rgba->h; ++y) {
        // Rows are stepped by pitch, not by width * 4, because SDL may pad them.
        const auto* row = static_cast<const std::uint8_t*>(rgba->pixels) + y * rgba->pitch;
        for (int x = 0; x < rgba->w; ++x) {
            const float a = row[x * 4 + 3] / 255.0f;
            float* d = img.at(x, y);
            // Coverage goes into all four channels, which is white with premultiplied alpha.
            d[0] = d[1] = d[2] = d[3] = a;
        }
    }
    SDL_FreeSurface(rgba);
    return img;
}

}  // namespace

// Repeated calls return at once, so TTF_Init succeeds only once per matching ShutdownText. A
// failed start leaves the flag false and can be tried again.
bool InitText() {
    std::lock_guard<std::mutex> lock(g_ttfLock);
    if (g_started) return true;
    g_started = TTF_Init() == 0;
    return g_started;
}

// Fonts have to be closed while SDL_ttf is still running, so TTF_Quit comes last. Emptying the map
// also keeps a later InitText from handing out closed fonts.
void ShutdownText() {
    std::lock_guard<std::mutex> lock(g_ttfLock);
    for (auto& [key, font] : g_open)
        if (font) TTF_CloseFont(font);
    g_open.clear();
    if (g_started) TTF_Quit();
    g_started = false;
}

// Opening at 24 pixels serves only to make Open fill g_files; the size has no bearing on the
// result.
std::string FontFile(Font font) {
    std::lock_guard<std::mutex> lock(g_ttfLock);
    Open(font, 24);
    return g_files[font];
}

bool HasGlyph(Font font, char32_t cp) {
    std::lock_guard<std::mutex> lock(g_ttfLock);
    TTF_Font* f = Open(font, 24);
    return f && TTF_GlyphIsProvided32(f, cp);
}

// The outline is a setting on the cached font, which later calls share, so it is put back to 0
// before the lock is released. Without that, the next plain text or measurement at this size would
// come out grown.
Image TextMask(Font font, int size, const std::string& utf8, int outline) {
    std::lock_guard<std::mutex> lock(g_ttfLock);
    TTF_Font* f = Open(font, size);
    if (!f || utf8.empty()) return Image(1, 1);
    TTF_SetFontOutline(f, outline);
    Image img = FromSurface(TTF_RenderUTF8_Blended(f, utf8.c_str(), SDL_Color{255, 255, 255, 255}));
    TTF_SetFontOutline(f, 0);
    return img;
}

// Measures the plain text without an outline; a caller that draws one has to add its width on both
// sides.
int MeasureText(Font font, int size, const std::string& utf8) {
    std::lock_guard<std::mutex> lock(g_ttfLock);
    TTF_Font* f = Open(font, size);
    int w = 0, h = 0;
    if (!f || utf8.empty() || TTF_SizeUTF8(f, utf8.c_str(), &w, &h) != 0) return 0;
    return w;
}

// The check for the glyph comes first because SDL_ttf would otherwise draw the font's placeholder
// box. A missing glyph gives a 1x1 picture, which SymbolFace recognises by its width.
Image GlyphMask(Font font, int size, char32_t cp, int outline) {
    std::lock_guard<std::mutex> lock(g_ttfLock);
    TTF_Font* f = Open(font, size);
    if (!f || !TTF_GlyphIsProvided32(f, cp)) return Image(1, 1);
    TTF_SetFontOutline(f, outline);
    Image img = FromSurface(TTF_RenderGlyph32_Blended(f, cp, SDL_Color{255, 255, 255, 255}));
    TTF_SetFontOutline(f, 0);
    return img;
}

// Coverage of 0.02 or less counts as empty, which is 5 of 255 and below, so faint fringes do not
// widen the box. x1 stays -1 when nothing qualifies, and the result is then 1x1.
Image Trimmed(const Image& m) {
    int x0 = m.width(), y0 = m.height(), x1 = -1, y1 = -1;
    for (int y = 0; y < m.height(); ++y)
        for (int x = 0; x < m.width(); ++x)
            if (m.at(x, y)[3] > 0.02f) x0 = std::min(x0, x), y0 = std::min(y0, y), x1 = std::max(x1, x), y1 = std::max(y1, y);
    if (x1 < 0) return Image(1, 1);
    Image out(x1 - x0 + 1, y1 - y0 + 1);
    out.Composite(m, -x0, -y0);
    return out;
}

// Each output pixel takes the strongest coverage found under the brush. The picture grows by the
// radius rounded up, so a caller must move its top-left back by that much to stay aligned. With
// radius 2.6 the margin is 3 pixels, and the brush takes offsets whose squared length is at most
// 7.26: (2,1) is in, (2,2) is out.
Image Dilated(const Image& m, float radius) {
    const int r = static_cast<int>(std::ceil(radius));
    Image out(m.width() + 2 * r, m.height() + 2 * r);
    std::vector<std::pair<int, int>> disk;
    for (int dy = -r; dy <= r; ++dy)
        for (int dx = -r; dx <= r; ++dx)
            if (dx * dx + dy * dy <= radius * radius + 0.5f) disk.push_back({dx, dy});
    for (int y = 0; y < out.height(); ++y)
        for (int x = 0; x < out.width(); ++x) {
            float best = 0;
            for (auto [dx, dy] : disk) {
                const int sx = x - r + dx, sy = y - r + dy;
                if (sx < 0 || sy < 0 || sx >= m.width() || sy >= m.height()) continue;
                best = std::max(best, m.at(sx, sy)[3]);
            }
            float* d = out.at(x, y);
            d[0] = d[1] = d[2] = d[3] = best;
        }
    return out;
}

// The smaller of the two ratios wins, so a 300x150 mask in a 100x100 box becomes 100x50. Small
// masks are enlarged in the same way, and neither side drops below one pixel.
Image Fitted(const Image& m, int w, int h) {
    const float s = std::min(float(w) / m.width(), float(h) / m.height());
    return m.Scaled(std::max(1, static_cast<int>(std::lround(m.width() * s))),
                    std::max(1, static_cast<int>(std::lround(m.height() * s))));
}

// The position is rounded to whole pixels, so the mask is not resampled. The paint sees pixel
// centres measured from the mask's own corner, which lets a gradient travel with the picture
// wherever it is placed.
void DrawMask(Image& img, const Image& mask, Vec topLeft, const Paint& paint, float opacity) {
    const int ox = static_cast<int>(std::lround(topLeft.x)), oy = static_cast<int>(std::lround(topLeft.y));
    for (int y = 0; y < mask.height(); ++y)
        for (int x = 0; x < mask.width(); ++x) {
            const float a = mask.at(x, y)[3];
            if (a <= 0) continue;
            img.Blend(ox + x, oy + y, paint({x + 0.5f, y + 0.5f}), a * opacity);
        }
}

float DrawText(Image& img, const std::string& utf8, Vec centre, const TextStyle& st) {
    int size = st.size;
    Image body = TextMask(st.font, size, utf8);
    // Shrinks by about 8% a step and renders again, down to 8 pixels at the least, so very long
    // text may still exceed the limit. From 112 the sizes go 103, 94 and so on. The full outline
    // width is counted on both sides.
    while (st.maxWidth > 0 && body.width() + 2 * st.outlineWidth > st.maxWidth && size > 8) {
        size = std::max(8, static_cast<int>(size * 0.92f));
        body = TextMask(st.font, size, utf8);
    }
    // The outline shrinks with the font but keeps at least one pixel: 8 at size 112 becomes 7 at
    // size 94.
    const int ow = st.outlineWidth > 0 ? std::max(1, static_cast<int>(std::lround(st.outlineWidth * size / float(st.size)))) : 0;
    const Vec tl{centre.x - body.width() / 2.0f, centre.y - body.height() / 2.0f};
    Image outline;
    if (ow > 0) outline = TextMask(st.font, size, utf8, ow);
    const Image& silhouette = ow > 0 ? outline : body;
    // The outlined picture is larger by ow on every side, so its corner moves back by ow to keep
    // both centred on the same point.
    const Vec stl = ow > 0 ? tl - Vec{float(ow), float(ow)} : tl;
    if (st.shadow.a > 0) {
        // A margin of 20 pixels on each side gives the blur room to spread; the same 20 is taken
        // off again when the shadow is placed.
        Image sh(silhouette.width() + 40, silhouette.height() + 40);
        sh.Composite(silhouette, 20, 20);
        sh.Blur(st.shadowBlur);
        DrawMask(img, sh, stl + st.shadowOffset - Vec{20, 20}, Solid(st.shadow));
    }
    if (ow > 0) DrawMask(img, outline, stl, Solid(st.outline));
    DrawMask(img, body, tl, st.fill);
    return static_cast<float>(body.width());
}

}  // namespace twinpath::artgen
