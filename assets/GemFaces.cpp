// The gem faces of tile style 2 ("Cells/Gem/"). A material name
// "gm_CC_SS" is colour CC (01..17) cut in shape SS: 00 round brilliant,
// 01 step-cut octagon, 02 heart, 03 trillion. Colours are chosen so that
// the gems sharing a cut all differ clearly in hue or lightness.

#include <cmath>
#include <string>

#include "assets/Catalog.h"
#include "state/FaceNames.h"
#include "assets/TileArt.h"

namespace twinpath::artgen {

namespace {

struct GemColour {
    Color base;
    float gloss;  // how strongly facets swing towards white and black
};

GemColour ColourOf(int n) {
    switch (n) {
        case 1: return {Rgb(0xd8173a), 1};     // ruby
        case 2: return {Rgb(0x14b6d6), 1};     // aquamarine
        case 3: return {Rgb(0xf5c00c), 1};     // citrine
        case 4: return {Rgb(0x98cc18), 1};     // peridot
        case 5: return {Rgb(0x0c9a52), 1};     // emerald
        case 6: return {Rgb(0xb80d3a), 1};     // garnet
        case 7: return {Rgb(0x25b04a), 1};     // jade
        case 8: return {Rgb(0x1d58d6), 1};     // sapphire
        case 9: return {Rgb(0x9a48e0), 1};     // amethyst
        case 10: return {Rgb(0x2a3fc4), 1};    // lapis
        case 11: return {Rgb(0x7326b8), 1};    // tanzanite
        case 12: return {Rgb(0xff6aa8), 1};    // rose quartz
        case 13: return {Rgb(0xdcecfb), 0.6f}; // diamond
        case 14: return {Rgb(0xe9e2f4), 0.5f}; // moonstone
        case 15: return {Rgb(0x9a6030), 1};    // smoky topaz
        case 16: return {Rgb(0xff8a16), 1};    // fire opal
        default: return {Rgb(0x2c2f3a), 0.9f}; // onyx
    }
}

Vec Centroid(const std::vector<Vec>& pts) {
    Vec c{};
    for (Vec p : pts) c = c + p;
    return c * (1.0f / pts.size());
}

std::vector<Vec> ScaledAbout(const std::vector<Vec>& pts, Vec c, float k, Vec shift = {}) {
    std::vector<Vec> out;
    for (Vec p : pts) out.push_back(c + (p - c) * k + shift);
    return out;
}

std::vector<Vec> Outline(int cut) {
    std::vector<Vec> pts;
    const Vec c{50, 62};
    switch (cut) {
        case 0:
            for (int i = 0; i < 16; ++i) pts.push_back(c + Polar(37, 2 * kPi * i / 16 - kPi / 2));
            break;
        case 1: {
            const float w = 31, h = 39, k = 11;
            pts = {{c.x - w + k, c.y - h}, {c.x + w - k, c.y - h}, {c.x + w, c.y - h + k}, {c.x + w, c.y + h - k},
                   {c.x + w - k, c.y + h}, {c.x - w + k, c.y + h}, {c.x - w, c.y + h - k}, {c.x - w, c.y - h + k}};
            break;
        }
        case 2:
            for (int i = 0; i < 32; ++i) {
                const float t = 2 * kPi * i / 32;
                const float x = 16 * std::pow(std::sin(t), 3.0f);
                const float y = 13 * std::cos(t) - 5 * std::cos(2 * t) - 2 * std::cos(3 * t) - std::cos(4 * t);
                pts.push_back({c.x + x * 2.45f, c.y - 4 - y * 2.45f});
            }
            break;
        default: {
            // Trillion: a triangle with gently bowed sides, point down.
            const Vec v[3] = {{c.x - 38, c.y - 26}, {c.x + 38, c.y - 26}, {c.x, c.y + 40}};
            for (int e = 0; e < 3; ++e) {
                const Vec a = v[e], b = v[(e + 1) % 3];
                const Vec out = Normalized(Lerp(a, b, 0.5f) - Vec{c.x, c.y + 2});
                for (int i = 0; i < 8; ++i) {
                    const float t = i / 8.0f;
                    pts.push_back(Lerp(a, b, t) + out * (5.0f * std::sin(kPi * t)));
                }
            }
        }
    }
    return pts;
}

Color Facet(const GemColour& g, float light) {
    // light in -1..1: lit facets go towards a bright tint, shaded ones deep.
    const Color hi = Lighter(g.base, 0.55f * g.gloss), lo = Darker(g.base, 0.55f * g.gloss);
    return light >= 0 ? Mix(g.base, hi, light) : Mix(g.base, lo, -light);
}

void DrawGem(Canvas& cv, int colour, int cut) {
    const GemColour g = ColourOf(colour);
    const std::vector<Vec> rim = Outline(cut);
    const Vec c = Centroid(rim);
    const Vec lightDir = Normalized({-0.7f, -1});
    const Shape body = Polygon(rim);

    cv.Shadow(body, {1.5f, 3}, 3, Rgb(0x3a2a10, 0.45f));
    cv.Fill(body, Darker(g.base, 0.35f * g.gloss));

    // Rings of facets from the rim in to the table; step cuts have more and
    // flatter rings.
    const std::vector<float> rings = cut == 1 ? std::vector<float>{1.0f, 0.84f, 0.68f, 0.54f} : std::vector<float>{1.0f, 0.76f, 0.52f};
    const Vec tableShift{-1.5f, -2.5f};
    for (std::size_t r = 0; r + 1 < rings.size(); ++r) {
        const auto outer = ScaledAbout(rim, c, rings[r], tableShift * (1 - rings[r]));
        const auto inner = ScaledAbout(rim, c, rings[r + 1], tableShift * (1 - rings[r + 1]));
        const std::size_t n = rim.size();
        for (std::size_t i = 0; i < n; ++i) {
            const std::size_t j = (i + 1) % n;
            const Vec mid = Lerp(Lerp(outer[i], outer[j], 0.5f), Lerp(inner[i], inner[j], 0.5f), 0.5f);
            float light = Dot(Normalized(mid - c), lightDir);
            // Inner rings face the viewer more, so they swing less; the odd
            // facets get a little extra fire.
            light *= 0.9f - 0.25f * r;
            light += (i % 2 ? 0.12f : -0.06f) + (r == 1 ? 0.1f : 0);
            const Shape facet = Polygon({outer[i], outer[j], inner[j], inner[i]});
            cv.Fill(facet, Facet(g, std::clamp(light, -1.0f, 1.0f)));
            cv.Stroke(facet, 0.45f, WithAlpha(Lighter(g.base, 0.7f), 0.35f));
        }
    }
    const auto table = ScaledAbout(rim, c, rings.back(), tableShift * (1 - rings.back()));
    const Shape top = Polygon(table);
    const Box tb = top.box;
    cv.Fill(top, Linear({tb.x0, tb.y0}, {tb.x1, tb.y1}, {{0, Facet(g, 0.75f)}, {0.55f, Facet(g, 0.15f)}, {1, Facet(g, -0.1f)}}));
    // Star facets on the table of the round and the heart.
    if (cut == 0 || cut == 2) {
        const Vec tc = Centroid(table);
        for (std::size_t i = 0; i < table.size(); i += 2) {
            const Vec a = table[i], b = table[(i + 2) % table.size()];
            const Vec apex = Lerp(Lerp(a, b, 0.5f), tc, 0.45f);
            cv.Fill(Polygon({a, b, apex}), WithAlpha(Facet(g, i % 4 ? 0.5f : -0.2f), 0.55f));
        }
    }
    cv.Stroke(body, 1.4f, Darker(g.base, 0.55f));
    // Glints: a soft shine on the upper left and a small four-point sparkle.
    const Vec glint = Lerp(c, tb.x0 < tb.x1 ? Vec{tb.x0, tb.y0} : c, 0.55f);
    cv.Fill(Ellipse(glint, 6, 3.2f), WithAlpha(Rgb(0xffffff), 0.55f));
    cv.Fill(Star(glint + Vec{-5, -6}, 7, 1.4f, 4), WithAlpha(Rgb(0xffffff), 0.95f));
    cv.Fill(Circle(glint + Vec{-5, -6}, 1.8f), Rgb(0xffffff));
}

}  // namespace

void AddGemFaces(Catalog& c) {
    for (const std::string name : TabGemMats) {
        const int colour = std::stoi(name.substr(3, 2));
        const int cut = std::stoi(name.substr(6, 2));
        c.Picture(FaceFolder::Gem + name, [colour, cut] {
            Image face = FaceGround();
            Canvas cv = FaceCanvas(face);
            cv.Translate(50, 62);
            cv.Scale(1.08f);
            cv.Translate(-50, -62);
            DrawGem(cv, colour, cut);
            return face;
        });
    }
}

}  // namespace twinpath::artgen
