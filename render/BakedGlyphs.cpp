/*
 * Packs glyph metrics into a flat byte format, reads them back with strict checks, and serves
 * glyphs from pre-rendered bands through an atlas filled on demand. AddBake decodes metrics and
 * Choose picks the bake closest to the screen height; Glyph then finds a size through Find,
 * reserves a place in the atlas and queues the copy in pending_. Boxes stay cached in placed_
 * until StartOver empties the atlas. generation_ goes up when the atlas grows or restarts, because
 * texture coordinates handed out earlier no longer fit.
 */
#include "render/BakedGlyphs.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <iterator>

#include "engine/Log.h"

namespace twinpath {

namespace {

// Eight raw bytes without a terminating zero, so they are written and compared by sizeof, not as a
// string.
constexpr char kMagic[8] = {'T', 'P', 'G', 'L', 'Y', 'P', 'H', '1'};

class Writer {
public:
    void Bytes(const void* p, std::size_t n) {
        const auto* b = static_cast<const std::uint8_t*>(p);
        out.insert(out.end(), b, b + n);
    }
    void U8(unsigned v) { out.push_back(static_cast<std::uint8_t>(v)); }
    // Low byte first, whatever the machine's own order: 0x1234 is stored as 34 12. Reader::U16
    // relies on this.
    void U16(unsigned v) {
        U8(v & 0xff);
        U8((v >> 8) & 0xff);
    }
    // Negative values travel as two's complement: -3 becomes 0xFFFD, and Reader::I16 casts it back
    // to -3.
    void I16(int v) { U16(static_cast<unsigned>(static_cast<std::uint16_t>(static_cast<std::int16_t>(v)))); }
    void U32(std::uint32_t v) {
        U16(v & 0xffff);
        U16(v >> 16);
    }
    std::vector<std::uint8_t> out;
};

// Every read checks the bytes left; a short file fails, never reads past.
class Reader {
public:
    explicit Reader(const std::vector<std::uint8_t>& bytes) : b_(bytes) {}
    bool Bytes(void* p, std::size_t n) {
        // at_ never passes the size, so this subtraction cannot wrap, whereas at_ + n could for a
        // huge n.
        if (n > b_.size() - at_) return false;
        std::memcpy(p, b_.data() + at_, n);
        at_ += n;
        return true;
    }
    bool U8(unsigned& v) {
        std::uint8_t x = 0;
        if (!Bytes(&x, 1)) return false;
        v = x;
        return true;
    }
    bool U16(unsigned& v) {
        unsigned lo = 0, hi = 0;
        if (!U8(lo) || !U8(hi)) return false;
        v = lo | (hi << 8);
        return true;
    }
    bool I16(int& v) {
        unsigned u = 0;
        if (!U16(u)) return false;
        v = static_cast<std::int16_t>(static_cast<std::uint16_t>(u));
        return true;
    }
    bool U32(std::uint32_t& v) {
        unsigned lo = 0, hi = 0;
        if (!U16(lo) || !U16(hi)) return false;
        v = lo | (static_cast<std::uint32_t>(hi) << 16);
        return true;
    }
    std::size_t left() const { return b_.size() - at_; }

private:
    // Held by reference: the byte vector must outlive the reader.
    const std::vector<std::uint8_t>& b_;
    std::size_t at_ = 0;
};

// A band's file lies beside the metrics: a bare name, nothing that climbs.
bool PlainFileName(const std::string& name) {
    // The two dot names pass the character test below, so they are refused here. Slashes and
    // colons fail that test.
    if (name.empty() || name == "." || name == "..") return false;
    return std::all_of(name.begin(), name.end(), [](char c) {
        return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' || c == '_' ||
               c == '.';
    });
}

}  // namespace

// Baking and drawing must round alike for exact sizes to match: 15 at scale 1.5 gives 22.5 and so
// 23 pixels. Tiny results are raised to 4.
int GlyphRasterSize(int pixelSize, float scale) {
    return std::max(4, static_cast<int>(std::lround(pixelSize * scale)));
}

// Field order and widths must match DecodeGlyphBake exactly, since nothing in the bytes names a
// field.
std::vector<std::uint8_t> EncodeGlyphBake(const GlyphBake& bake) {
    Writer w;
    w.Bytes(kMagic, sizeof kMagic);
    w.U16(static_cast<unsigned>(bake.screenWidth));
    w.U16(static_cast<unsigned>(bake.screenHeight));
    w.U16(static_cast<unsigned>(bake.bandWidth));
    w.U16(static_cast<unsigned>(bake.bands.size()));
    for (const GlyphBake::Band& b : bake.bands) {
        w.U16(static_cast<unsigned>(b.height));
        w.U8(static_cast<unsigned>(b.file.size()));
        w.Bytes(b.file.data(), b.file.size());
    }
    w.U16(static_cast<unsigned>(bake.sizes.size()));
    for (const auto& [px, s] : bake.sizes) {
        w.U16(static_cast<unsigned>(px));
        w.I16(s.ascent);
        w.I16(s.lineSkip);
    }
    w.U32(static_cast<std::uint32_t>(bake.glyphs.size()));
    for (const auto& [key, g] : bake.glyphs) {
        // Takes the map key apart: the size in the low 16 bits, the codepoint in the 24 above, the
        // bold flag from bit 40 up.
        w.U32(static_cast<std::uint32_t>((key >> 16) & 0xffffff));
        w.U16(static_cast<unsigned>(key & 0xffff));
        w.U8(static_cast<unsigned>(key >> 40));
        w.U16(static_cast<unsigned>(g.band));
        w.I16(g.advance);
        w.U16(static_cast<unsigned>(g.width));
        w.U16(static_cast<unsigned>(g.height));
        w.I16(g.top);
        w.U16(static_cast<unsigned>(g.x));
        w.U16(static_cast<unsigned>(g.y));
    }
    return w.out;
}

// Fills a local bake and moves it to out at the very end, so a failure leaves out as it was and
// puts the reason in error.
bool DecodeGlyphBake(const std::vector<std::uint8_t>& bytes, GlyphBake& out, std::string& error) {
    Reader r(bytes);
    GlyphBake bake;
    auto fail = [&](const std::string& why) {
        error = why;
        return false;
    };
    char magic[sizeof kMagic];
    if (!r.Bytes(magic, sizeof magic) || std::memcmp(magic, kMagic, sizeof magic) != 0)
        return fail("not a glyph metrics file");
    unsigned screenWidth = 0, screenHeight = 0, width = 0, bandCount = 0;
    if (!r.U16(screenWidth) || !r.U16(screenHeight) || !r.U16(width) || !r.U16(bandCount))
        return fail("cut short in its head");
    if (screenWidth == 0 || screenHeight == 0) return fail("baked for no screen");
    bake.screenWidth = static_cast<int>(screenWidth);
    bake.screenHeight = static_cast<int>(screenHeight);
    if (width == 0) return fail("bands of no width");
    bake.bandWidth = static_cast<int>(width);
    for (unsigned i = 0; i < bandCount; ++i) {
        unsigned h = 0, nameLength = 0;
        if (!r.U16(h) || !r.U8(nameLength)) return fail("cut short in its bands");
        std::string name(nameLength, '\0');
        if (!r.Bytes(name.data(), nameLength)) return fail("cut short in its bands");
        if (!PlainFileName(name)) return fail("a band file name that is not a plain name");
        if (h == 0) return fail("a band of no height");
        bake.bands.push_back({name, static_cast<int>(h)});
    }
    unsigned sizeCount = 0;
    if (!r.U16(sizeCount)) return fail("cut short before its sizes");
    for (unsigned i = 0; i < sizeCount; ++i) {
        unsigned px = 0;
        GlyphBake::LineSize s;
        if (!r.U16(px) || !r.I16(s.ascent) || !r.I16(s.lineSkip)) return fail("cut short in its sizes");
        // Find and Line divide by a baked size, so zero must not get into the tables.
        if (px == 0) return fail("a size of 0 pixels");
        bake.sizes[static_cast<int>(px)] = s;
    }
    std::uint32_t glyphCount = 0;
    if (!r.U32(glyphCount)) return fail("cut short before its glyphs");
    // One glyph record: 4 bytes of codepoint, 2 of size, 1 of bold, then seven 2-byte fields.
    // Dividing the bytes left by it tests the count without a product that could overflow.
    constexpr std::size_t kGlyphBytes = 21;
    if (glyphCount > r.left() / kGlyphBytes) return fail("fewer glyphs than it counts");
    for (std::uint32_t i = 0; i < glyphCount; ++i) {
        std::uint32_t codepoint = 0;
        unsigned px = 0, bold = 0, band = 0, w = 0, h = 0, x = 0, y = 0;
        GlyphBake::Glyph g;
        if (!r.U32(codepoint) || !r.U16(px) || !r.U8(bold) || !r.U16(band) || !r.I16(g.advance) || !r.U16(w) ||
            !r.U16(h) || !r.I16(g.top) || !r.U16(x) || !r.U16(y))
            return fail("cut short in its glyphs");
        if (codepoint > 0x10ffff || px == 0 || bold > 1) return fail("a glyph of no codepoint or size");
        // A glyph without a picture, such as a space, skips the band checks. Its band number may
        // therefore be out of range and must not be used before the width and height are tested.
        if (w > 0 && h > 0) {
            if (band >= bake.bands.size()) return fail("a glyph in a band it does not have");
            // Each operand came from 16 bits, so the sums cannot wrap.
            if (x + w > width || static_cast<int>(y + h) > bake.bands[band].height)
                return fail("a glyph outside its band");
        }
        g.band = static_cast<int>(band);
        g.width = static_cast<int>(w);
        g.height = static_cast<int>(h);
        g.x = static_cast<int>(x);
        g.y = static_cast<int>(y);
        // A repeated key overwrites the earlier record.
        bake.glyphs[BakeKey(codepoint, static_cast<int>(px), bold != 0)] = g;
    }
    // Leftover bytes mean that a count or a field width disagrees with the writer, so the whole
    // bake is refused.
    if (r.left() != 0) return fail("bytes after its last glyph");
    out = std::move(bake);
    return true;
}

bool BakedGlyphAtlas::AddBake(const std::string& name, const std::vector<std::uint8_t>& metrics) {
    GlyphBake bake;
    std::string error;
    if (!DecodeGlyphBake(metrics, bake, error)) {
        log_.Warn("Glyph metrics " + name + " are damaged (" + error + "); their texts are not drawn");
        return false;
    }
    bakes_.push_back(std::move(bake));
    Choose();
    return true;
}

// The choice of bake depends on the height alone; a new width with the same height changes
// nothing.
void BakedGlyphAtlas::SetScreen(int width, int height) {
    if (width <= 0 || height <= 0 || height == screenHeight_) return;
    screenHeight_ = height;
    Choose();
}

void BakedGlyphAtlas::Choose() {
    int best = -1;
    float bestOff = 0;
    for (std::size_t i = 0; i < bakes_.size(); ++i) {
        // Compares ratios, not differences: a 1080 screen is 1.5 times a 720 bake but 0.75 of a
        // 1440 one, so 1440 wins (0.29 against 0.41) although both are 360 away. On a tie the bake
        // added first stays.
        const float off = std::abs(std::log(static_cast<float>(screenHeight_) / bakes_[i].screenHeight));
        if (best < 0 || off < bestOff) {
            best = static_cast<int>(i);
            bestOff = off;
        }
    }
    if (best == chosen_) return;
    const bool placing = chosen_ >= 0;
    chosen_ = best;
    if (placing) StartOver();  // glyphs of the other bake were placed
}

// Drops queued copies too, as their targets belong to the old layout. The atlas keeps its grown
// height, and missing_ stays so that warnings are not repeated.
void BakedGlyphAtlas::StartOver() {
    pending_.clear();
    placed_.clear();
    ++generation_;
    ++restarts_;
    penX_ = penY_ = 1;
    rowHeight_ = 0;
}

// Returns the baked glyph and, in grow, the factor that brings it to px. Keys sort by weight,
// codepoint and then size, so the sizes of one glyph are neighbours and the nearest is next to the
// lower_bound position.
const GlyphBake::Glyph* BakedGlyphAtlas::Find(char32_t codepoint, int px, bool bold, float& grow) const {
    grow = 1;
    const GlyphBake* bake = chosen();
    if (!bake) return nullptr;
    const auto& glyphs = bake->glyphs;
    auto it = glyphs.lower_bound(BakeKey(codepoint, px, bold));
    if (it != glyphs.end() && it->first == BakeKey(codepoint, px, bold)) return &it->second;
    // The nearest size baked of the same glyph and weight.
    const std::uint64_t same = BakeKey(codepoint, 0, bold);
    auto below = it;
    const GlyphBake::Glyph* best = nullptr;
    int bestPx = 0;
    if (it != glyphs.end() && (it->first & ~0xffffull) == same) {
        best = &it->second;
        bestPx = static_cast<int>(it->first & 0xffff);
    }
    if (below != glyphs.begin()) {
        --below;
        const int belowPx = static_cast<int>(below->first & 0xffff);
        // A tie goes to the smaller size: with 16 and 24 baked, a request for 20 takes 16 and grow
        // becomes 1.25.
        if ((below->first & ~0xffffull) == same && (!best || px - belowPx <= bestPx - px)) {
            best = &below->second;
            bestPx = belowPx;
        }
    }
    if (best) grow = static_cast<float>(px) / static_cast<float>(bestPx);
    return best;
}

// Looks up and places at raster size, then divides by scale_ so that the caller gets its own units
// back.
GlyphBox BakedGlyphAtlas::Glyph(char32_t codepoint, int pixelSize, bool bold) {
    const int px = GlyphRasterSize(pixelSize, scale_);
    const std::uint64_t key = BakeKey(codepoint, px, bold);
    // Boxes are kept with their atlas place in pixels, as the desktop's.
    auto scaled = [&](GlyphBox g) {
        g.advance /= scale_;
        g.min /= scale_;
        g.max /= scale_;
        // Divided by the height at the time of the call: cached pixel places stay right when the
        // atlas grows, while coordinates already handed out do not.
        const Vec2 atlas(static_cast<float>(kWidth), static_cast<float>(height_));
        g.uvMin /= atlas;
        g.uvMax /= atlas;
        return g;
    };
    if (auto it = placed_.find(key); it != placed_.end()) return scaled(it->second);
    GlyphBox box;
    const GlyphBake* bake = chosen();
    if (!bake) return box;
    float grow = 1;
    const GlyphBake::Glyph* g = Find(codepoint, px, bold, grow);
    if (!g) {
        // Warns once per codepoint, whatever the size or weight. The empty box is cached below, so
        // the search is not repeated either.
        if (missing_.insert(codepoint).second) {
            char hex[16];
            std::snprintf(hex, sizeof hex, "%04X", static_cast<unsigned>(codepoint));
            log_.Warn(std::string("No baked glyph for U+") + hex + "; it shows as nothing");
        }
        placed_[key] = box;
        return box;
    }
    box.advance = static_cast<float>(g->advance) * grow;
    // Blank glyphs, and those too large for the atlas, skip placing and keep just their advance.
    if (g->width > 0 && g->height > 0 && g->width < kWidth - 2 && g->height < kWidth - 2) {
        // Placed as the desktop's atlas places a glyph it has rasterized.
        if (penX_ + g->width + 1 >= kWidth) {
            // Opens a new row, one pixel below the tallest glyph of the row just filled.
            penX_ = 1;
            penY_ += rowHeight_ + 1;
            rowHeight_ = 0;
        }
        // Growing leaves placed glyphs where they are, so it is tried before starting over.
        while (penY_ + g->height + 1 >= height_ && height_ < kWidth) {
            height_ *= 2;
            ++generation_;
        }
        if (penY_ + g->height + 1 >= height_) {
            // Full: start over; glyphs are placed again as they are asked for.
            StartOver();
        }
        // Must come after any StartOver above, which would clear this entry and move the pen.
        pending_.push_back({g->band, g->x, g->y, penX_, penY_, g->width, g->height});
        // Measured from the baseline: top 10 and height 13 span -3 to 10. The copied pixels keep
        // their baked size; grow stretches the box alone.
        box.min = Vec2(0, static_cast<float>(g->top - g->height)) * grow;
        box.max = Vec2(static_cast<float>(g->width), static_cast<float>(g->top)) * grow;
        box.uvMin = Vec2(static_cast<float>(penX_), static_cast<float>(penY_));
        box.uvMax = Vec2(static_cast<float>(penX_ + g->width), static_cast<float>(penY_ + g->height));
        penX_ += g->width + 1;
        rowHeight_ = std::max(rowHeight_, g->height);
    }
    placed_[key] = box;
    return scaled(box);
}

// The same nearest-size rule as Find, ties to the smaller size, so line metrics and glyphs grow
// alike where both have the same sizes baked.
const GlyphBake::LineSize* BakedGlyphAtlas::Line(int px, float& grow) const {
    grow = 1;
    const GlyphBake* bake = chosen();
    if (!bake || bake->sizes.empty()) return nullptr;
    auto it = bake->sizes.lower_bound(px);
    if (it != bake->sizes.end() && it->first == px) return &it->second;
    auto best = it;
    // Past the largest size the last entry is taken; below the smallest, the first.
    if (it == bake->sizes.end() || (it != bake->sizes.begin() && px - std::prev(it)->first <= it->first - px))
        best = std::prev(it);
    grow = static_cast<float>(px) / static_cast<float>(best->first);
    return &best->second;
}

float BakedGlyphAtlas::Ascent(int pixelSize) {
    float grow = 1;
    const GlyphBake::LineSize* s = Line(GlyphRasterSize(pixelSize, scale_), grow);
    // With scale 2, a size of 10 looks up 20; a baked 16 with ascent 12 gives 12 * 1.25 / 2 = 7.5.
    // Without any baked sizes, a fixed share of the pixel size keeps the layout going.
    return s ? static_cast<float>(s->ascent) * grow / scale_ : pixelSize * 0.8f;
}

float BakedGlyphAtlas::LineHeight(int pixelSize) {
    float grow = 1;
    const GlyphBake::LineSize* s = Line(GlyphRasterSize(pixelSize, scale_), grow);
    return s ? static_cast<float>(s->lineSkip) * grow / scale_ : pixelSize * 1.2f;
}

}  // namespace twinpath
