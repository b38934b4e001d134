#pragma once

// Glyphs baked at build time (tools/glyphbake) for a platform that has no
// font renderer: for each canvas size baked, alpha-only pictures of the
// glyphs (one file per size and weight, Latin apart from the rest) and a
// metrics file that says where each glyph lies. This part reads the metrics
// and answers as the desktop's atlas does; the platform copies the glyphs
// it places into the atlas's texture.

#include <cstdint>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "render/PictureSource.h"

namespace twinpath {

class Log;

// One bake, as its metrics file holds it.
struct GlyphBake {
    // The screen it was baked for.
    int screenWidth = 0, screenHeight = 0;
    int bandWidth = 0;
    // Pictures of glyphs, one file each; a band holds one raster size of one
    // weight, Latin or the rest.
    struct Band {
        std::string file;  // beside the metrics file
        int height = 0;
    };
    std::vector<Band> bands;
    struct LineSize {
        int ascent = 0, lineSkip = 0;
    };
    std::map<int, LineSize> sizes;  // by raster size
    struct Glyph {
        int advance = 0;
        int width = 0, height = 0;  // 0 x 0: nothing to draw (a space)
        int top = 0;                // the ascent of the font it came from
        int band = 0;
        int x = 0, y = 0;  // in its band
    };
    // By BakeKey(codepoint, raster size, bold).
    std::map<std::uint64_t, Glyph> glyphs;
};

// Ordered by weight, then codepoint, then raster size, so that the sizes of
// one glyph lie together.
inline std::uint64_t BakeKey(char32_t codepoint, int px, bool bold) {
    return (static_cast<std::uint64_t>(bold) << 40) | (static_cast<std::uint64_t>(codepoint) << 16) |
           static_cast<std::uint64_t>(px & 0xffff);
}

// The metrics file's bytes (little-endian); the parse checks every count
// and offset and fails with `error` on anything out of place.
std::vector<std::uint8_t> EncodeGlyphBake(const GlyphBake& bake);
bool DecodeGlyphBake(const std::vector<std::uint8_t>& bytes, GlyphBake& out, std::string& error);

// The raster size the desktop's atlas draws a size at.
int GlyphRasterSize(int pixelSize, float scale);

// Baked glyphs placed in one atlas as they are first asked for, exactly as
// the desktop's atlas places the glyphs it rasterizes (same width, same
// order, same growth), so the two draw the same texture coordinates.
class BakedGlyphAtlas : public GlyphAtlas {
public:
    explicit BakedGlyphAtlas(Log& log) : log_(log) {}

    // One bake's metrics (`name` for the log); false, with one line, when
    // they are damaged. With no bake at all there is no text.
    bool AddBake(const std::string& name, const std::vector<std::uint8_t>& metrics);

    bool ok() const override { return !bakes_.empty(); }
    // The bake for the screen nearest in height is used; on another screen
    // a label's sizes may not have been baked and are drawn from the nearest
    // size baked, scaled (a little soft). A screen that comes nearer another
    // bake switches to it, the atlas starting over.
    void SetScreen(int width, int height);
    void SetScale(float scale) override { scale_ = scale > 0.05f ? scale : 0.05f; }
    GlyphBox Glyph(char32_t codepoint, int pixelSize, bool bold) override;
    float Ascent(int pixelSize) override;
    float LineHeight(int pixelSize) override;
    long generation() const override { return generation_; }
    PictureId picture() const override { return picture_; }

    // For the platform, which holds the atlas's texture.
    static constexpr int kWidth = 2048;
    int height() const { return height_; }
    // Counts the times the atlas started over empty (it was full).
    long restarts() const { return restarts_; }
    // A glyph placed but not uploaded yet: from its band's picture at
    // (fromX, fromY) to the atlas at (x, y).
    struct Pending {
        int band, fromX, fromY, x, y, width, height;
    };
    std::vector<Pending> TakePending() { return std::move(pending_); }
    // The bake in use (null before the first text).
    const GlyphBake* chosen() const { return chosen_ < 0 ? nullptr : &bakes_[chosen_]; }
    void SetPicture(PictureId picture) { picture_ = picture; }

private:
    // The baked glyph that stands for the asked one, and how much larger the
    // asked one is (1 when its size was baked).
    const GlyphBake::Glyph* Find(char32_t codepoint, int px, bool bold, float& grow) const;
    const GlyphBake::LineSize* Line(int px, float& grow) const;
    void Choose();
    void StartOver();

    Log& log_;
    std::vector<GlyphBake> bakes_;
    int chosen_ = -1;
    float scale_ = 1;
    int screenHeight_ = 1920;
    std::set<char32_t> missing_;  // said once each
    // Placed glyphs at raster size, with their atlas place in pixels.
    std::map<std::uint64_t, GlyphBox> placed_;
    std::vector<Pending> pending_;
    int height_ = 256;  // starts short and doubles as needed, up to kWidth
    int penX_ = 1, penY_ = 1, rowHeight_ = 0;
    long generation_ = 0, restarts_ = 0;
    PictureId picture_ = 0;
};

}  // namespace twinpath
