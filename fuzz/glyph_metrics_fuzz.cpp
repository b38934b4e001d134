// The baked glyph metrics on hostile bytes: whatever decodes encodes back
// to the same bytes, and an atlas built from it answers every glyph and size
// asked for without reading outside what it holds.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "engine/Log.h"
#include "render/BakedGlyphs.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace twinpath;
    const std::vector<std::uint8_t> bytes(data, data + size);
    GlyphBake bake;
    std::string error;
    if (DecodeGlyphBake(bytes, bake, error)) {
        // A glyph listed twice keeps its last entry, so only a file without
        // repeats comes back byte for byte.
        const std::vector<std::uint8_t> again = EncodeGlyphBake(bake);
        GlyphBake back;
        if (!DecodeGlyphBake(again, back, error) || EncodeGlyphBake(back) != again) std::abort();
    }
    Log log;
    log.SetQuiet(true);
    BakedGlyphAtlas atlas(log);
    atlas.AddBake("fuzz", bytes);
    atlas.SetScreen(1080, 1920);
    for (float scale : {0.5f, 1.0f, 1.37f}) {
        atlas.SetScale(scale);
        for (char32_t c : {U'A', U' ', U'0', U'\u6700', U'\uFFFD'})
            for (int px : {1, 34, 66, 130, 400})
                for (bool bold : {false, true}) atlas.Glyph(c, px, bold);
        atlas.Ascent(66);
        atlas.LineHeight(66);
    }
    for (const BakedGlyphAtlas::Pending& p : atlas.TakePending()) {
        const GlyphBake* chosen = atlas.chosen();
        if (!chosen || p.band < 0 || p.band >= static_cast<int>(chosen->bands.size())) std::abort();
        const GlyphBake::Band& band = chosen->bands[p.band];
        if (p.fromX + p.width > chosen->bandWidth || p.fromY + p.height > band.height) std::abort();
        if (p.x + p.width >= BakedGlyphAtlas::kWidth || p.y + p.height >= atlas.height()) std::abort();
    }
    return 0;
}
