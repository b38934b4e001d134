// The symbol faces of tile style 3 ("Cells/SymBol/"): bold pictographs from
// the symbol fonts, each in its own colour, drawn as glossy stickers with a
// dark rim so that they read at a glance on the ivory.

#include <cmath>
#include <string>

#include "assets/Catalog.h"
#include "state/FaceNames.h"
#include "assets/Text.h"
#include "assets/TileArt.h"

namespace twinpath::artgen {

namespace {

struct SymbolDef {
    char32_t glyph;
    std::uint32_t colour;
    float size;  // fraction of the full picture area
};

// Face order of symbol_1 .. symbol_36.
const SymbolDef kSymbols[36] = {
    {0x2665, 0xe0263a, 0.92f},  // heart
    {0x2660, 0x28324a, 0.92f},  // spade
    {0x2666, 0xff7a1a, 0.92f},  // diamond
    {0x2663, 0x1f9a4a, 0.92f},  // club
    {0x2605, 0xf6bd10, 1.0f},   // star
    {0, 0x3b5bd6, 0.9f},       // crescent moon (drawn)
    {1, 0x4aa8e8, 0.95f},      // cloud (drawn)
    {0x2602, 0x9a3fd0, 0.95f},  // umbrella
    {0x2744, 0x19b5d0, 0.95f},  // snowflake
    {2, 0xf2a40c, 0.95f},      // lightning (drawn)
    {0x266B, 0xd42a9a, 0.9f},   // notes
    {0x273F, 0xff5f9e, 0.95f},  // blossom
    {0x262F, 0xa8203a, 0.9f},   // yin and yang
    {0x2693, 0x1d3f8c, 0.95f},  // anchor
    {0x2708, 0x139c9c, 0.95f},  // aeroplane
    {0x260E, 0xb8302a, 0.95f},  // telephone
    {0x2702, 0x6b7788, 0.95f},  // scissors
    {0x1F511, 0x86b81a, 0.95f}, // key
    {0x265B, 0xc79a12, 0.95f},  // crown (queen)
    {0x2699, 0xb0642a, 0.95f},  // gear
    {0x2618, 0x9cc81a, 0.95f},  // shamrock
    {0x265E, 0x7a4a22, 0.95f},  // knight
    {0x265C, 0x9c1f3c, 0.9f},   // castle
    {0x271A, 0x0e7c66, 0.8f},   // cross
    {0x27A4, 0x0f8fb8, 0.9f},   // arrow head
    {0x2B22, 0x7a56d8, 0.85f},  // hexagon
    {0x267B, 0x18a05a, 0.95f},  // recycling
    {0x26BD, 0x30343c, 0.9f},   // ball
    {0x2622, 0xe8b800, 0.95f},  // trefoil
    {0x269C, 0xb8860b, 0.95f},  // fleur-de-lis
    {0x262E, 0x7b3fc4, 0.9f},   // peace
    {0x272A, 0x2e6ee0, 0.95f},  // circled star
    {0x2615, 0x8a5a3a, 0.95f},  // hot drink
    {0x1F525, 0xf05a1a, 0.95f}, // flame
    {0x2638, 0x0b6fa8, 0.95f},  // ship's wheel
    {0x2691, 0xd8402a, 0.9f},   // flag
};

// Pictures the fonts only have as thin outlines are drawn here instead.
Image DrawnSymbol(char32_t which) {
    Image m(300, 300);
    Canvas cv(m);
    const Color ink{1, 1, 1, 1};
    switch (which) {
        case 0:
            cv.Fill(Subtract(Circle({150, 150}, 130), Circle({205, 112}, 112)), ink);
            break;
        case 1: {
            Shape cloud = RoundRect({30, 150, 270, 230}, 40);
            cloud = Union(cloud, Circle({95, 155}, 55));
            cloud = Union(cloud, Circle({165, 125}, 75));
            cloud = Union(cloud, Circle({228, 168}, 45));
            cv.Fill(cloud, ink);
            break;
        }
        default:
            cv.Fill(Polygon({{175, 10}, {60, 165}, {140, 165}, {105, 290}, {240, 120}, {158, 120}, {205, 10}}), ink);
    }
    return m;
}

Image SymbolFace(const SymbolDef& def) {
    Image face = FaceGround();
    const float k = kFaceWidth / kFaceUnitsW;
    const int areaW = static_cast<int>(80 * k * def.size), areaH = static_cast<int>(100 * k * def.size);
    const Image big = Trimmed(def.glyph < 16 ? DrawnSymbol(def.glyph) : GlyphMask(Font::Symbols, 360, def.glyph));
    if (big.width() < 4) return face;
    const Image body = Fitted(big, areaW, areaH);
    const float rim = 2.6f;
    const Image edge = Dilated(body, rim);
    const Vec centre{kFaceWidth / 2.0f, kFaceHeight / 2.0f + 1};
    const Vec tl{centre.x - body.width() / 2.0f, centre.y - body.height() / 2.0f};
    const Vec etl = tl - Vec{std::ceil(rim), std::ceil(rim)};
    const Color base = Rgb(def.colour);

    Image shadow(edge.width() + 20, edge.height() + 20);
    shadow.Composite(edge, 10, 10);
    shadow.Blur(4);
    DrawMask(face, shadow, etl + Vec{1.5f, 3} - Vec{10, 10}, Solid(Rgb(0x3a2a10, 0.35f)));
    DrawMask(face, edge, etl, Solid(Darker(base, 0.45f)));
    const float h = static_cast<float>(body.height());
    DrawMask(face, body, tl, [&](Vec p) {
        const float t = p.y / h;
        return t < 0.5f ? Mix(Lighter(base, 0.35f), base, t * 2) : Mix(base, Darker(base, 0.25f), (t - 0.5f) * 2);
    });
    // Gloss over the upper part, like a printed enamel sticker.
    DrawMask(face, body, tl, [&](Vec p) {
        const float t = p.y / h;
        return Rgb(0xffffff, t < 0.42f ? 0.28f * (1 - t / 0.42f) + 0.1f : 0.0f);
    });
    return face;
}

}  // namespace

void AddSymbolFaces(Catalog& c) {
    for (std::size_t i = 0; i < std::size(TabSymbolMats); ++i)
        c.Picture(std::string(FaceFolder::SymBol) + TabSymbolMats[i], [i] { return SymbolFace(kSymbols[i]); });
}

}  // namespace twinpath::artgen
