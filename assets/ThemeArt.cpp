// The play screen skins "Main/1" .. "Main/5" (ocean, forest, night, wood,
// sunset), the bonus popups "Main/Inc/inc_N" and the game-over lettering.

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <string>

#include "assets/Catalog.h"
#include "assets/UiKit.h"

namespace twinpath::artgen {

namespace {

// Size of the backdrops. Many positions below, such as the moon at (860, 250), are written for
// 1080x1920 and do not follow these constants.
constexpr int kScreenW = 1080;
constexpr int kScreenH = 1920;

// ---- noise ---------------------------------------------------------------------

float Hash(int x, int y, std::uint32_t seed) {
    // The arithmetic is unsigned so that negative grid coordinates and large products wrap instead
    // of overflowing. The same point and seed give the same value, which keeps the pictures
    // repeatable.
    std::uint32_t h = static_cast<std::uint32_t>(x) * 374761393u + static_cast<std::uint32_t>(y) * 668265263u + seed * 2246822519u;
    h = (h ^ (h >> 13)) * 1274126177u;
    // Keeps 24 bits, which a float holds exactly, so the result runs from 0 to 1 with both ends
    // possible.
    return ((h ^ (h >> 16)) & 0xffffff) / float(0xffffff);
}

// Blends the hashes of the four surrounding grid points. floor, unlike a plain cast, keeps cells
// the same size below zero. The weights 3f² - 2f³ are flat at both ends, so no creases show along
// cell borders; a quarter of the way across, the weight is 0.156, not 0.25.
float ValueNoise(float x, float y, std::uint32_t seed) {
    const int ix = static_cast<int>(std::floor(x)), iy = static_cast<int>(std::floor(y));
    const float fx = x - ix, fy = y - iy;
    const float sx = fx * fx * (3 - 2 * fx), sy = fy * fy * (3 - 2 * fy);
    const float a = Hash(ix, iy, seed), b = Hash(ix + 1, iy, seed), c = Hash(ix, iy + 1, seed), d = Hash(ix + 1, iy + 1, seed);
    return a + (b - a) * sx + (c - a) * sy + (a - b - c + d) * sx * sy;
}

float Fbm(float x, float y, std::uint32_t seed) {
    float v = 0, amp = 0.5f;
    for (int o = 0; o < 3; ++o) {
        v += amp * ValueNoise(x, y, seed + o);
        x *= 2.03f, y *= 2.03f, amp *= 0.5f;
    }
    return v;
}

// A fixed pseudo-random sequence for scattering decorations.
struct Scatter {
    // Both the seed and the running state. Each draw moves it on, so adding, removing or
    // reordering a call to Next changes every decoration drawn after it from the same sequence.
    std::uint32_t s;
    float Next() {
        s = s * 1664525u + 1013904223u;
        // Drops the lowest 8 bits, which in a generator of this kind repeat after short cycles,
        // and scales the other 24 to 0..1.
        return ((s >> 8) & 0xffffff) / float(0xffffff);
    }
};

// ---- palettes ------------------------------------------------------------------

enum class Motif { Ocean, Forest, Night, Wood, Sunset };

// The motif picks the backdrop painter, while the palette alone colours the bars, buttons and
// panels of the same skin.
struct Theme {
    Motif motif;
    Palette pal;
};

// The ten colours of a palette are given by position, so their order must follow Palette's own.
// Any number outside 1 to 4 gets the sunset theme, which is how skin 5 is reached.
Theme ThemeOf(int n) {
    switch (n) {
        case 1:
            return {Motif::Ocean, {Rgb(0x1b7f9a), Rgb(0x07253f), Rgb(0x0f5f7c), Rgb(0x08324a), Rgb(0x22b8c4), Rgb(0x0c6f80),
                                   Rgb(0xf2a43a), Rgb(0xa8601a), Rgb(0x062a3c), Rgb(0xbff6ff)}};
        case 2:
            return {Motif::Forest, {Rgb(0x4a8a3e), Rgb(0x12301c), Rgb(0x2f6a34), Rgb(0x173d20), Rgb(0x7cc242), Rgb(0x3d7a22),
                                    Rgb(0xe8b040), Rgb(0x9a6a14), Rgb(0x0e2a14), Rgb(0xeaffc0)}};
        case 3:
            return {Motif::Night, {Rgb(0x2b3a80), Rgb(0x080a22), Rgb(0x28306a), Rgb(0x121638), Rgb(0x6f86ff), Rgb(0x3346b0),
                                   Rgb(0xb070e0), Rgb(0x6a3a98), Rgb(0x0a0c28), Rgb(0xe0e6ff)}};
        case 4:
            return {Motif::Wood, {Rgb(0x9a6a3c), Rgb(0x3e2412), Rgb(0x6e4424), Rgb(0x3a2210), Rgb(0xeaa63a), Rgb(0x9a5e14),
                                  Rgb(0xc8503a), Rgb(0x7a2a1a), Rgb(0x2a160a), Rgb(0xfff0c8)}};
        default:
            return {Motif::Sunset, {Rgb(0xffb46a), Rgb(0x32204e), Rgb(0x9a3f6e), Rgb(0x4a1f42), Rgb(0xff8a4a), Rgb(0xb8402a),
                                    Rgb(0x8a5ad8), Rgb(0x4a2a8a), Rgb(0x2a1030), Rgb(0xfff0d0)}};
    }
}

// ---- backgrounds ---------------------------------------------------------------

// Darkens towards the corners so the board in the middle stands out.
void Vignette(Image& img) {
    // Pixels within 0.45 of the radius from the centre stay as they are. At 1080x1920 the radius
    // is 1382, so that is the inner 622 pixels. A bottom corner lies at 0.82 of the radius and
    // keeps about 72% of its brightness.
    const float cx = img.width() / 2.0f, cy = img.height() * 0.48f, radius = img.height() * 0.72f;
    for (int y = 0; y < img.height(); ++y)
        for (int x = 0; x < img.width(); ++x) {
            const float d = std::sqrt((x - cx) * (x - cx) + (y - cy) * (y - cy)) / radius;
            const float k = 1 - 0.42f * std::clamp((d - 0.45f) / 0.55f, 0.0f, 1.0f);
            float* px = img.at(x, y);
            // Alpha is left alone, so darkening does not make the backdrop see-through.
            px[0] *= k, px[1] *= k, px[2] *= k;
        }
}

void OceanBack(Canvas& cv, const Palette& p) {
    cv.FillAll([&](Vec q) {
        const float t = q.y / kScreenH;
        // A power below 1 brings the deep colour in sooner than an even blend would.
        Color c = Mix(p.top, p.bottom, std::pow(t, 0.8f));
        // Light ripples run where the noise is close to 0.5. The band falls to zero once the noise
        // is a seventh away, the cube thins it to a line, and the factor 1 - t fades it out with
        // depth.
        const float caustic = Fbm(q.x * 0.006f, q.y * 0.006f, 11);
        const float band = std::pow(std::max(0.0f, 1 - std::fabs(caustic - 0.5f) * 7), 3.0f) * (1 - t) * 0.12f;
        return Lighter(c, band);
    });
    // Five slanted beams of light, which widen on the way down and are fully transparent at y =
    // 1500, so their lower edge does not show.
    for (int i = 0; i < 5; ++i) {
        const float x = 120.0f + i * 220;
        cv.Fill(Polygon({{x, 0}, {x + 90, 0}, {x + 300, 1500}, {x + 120, 1500}}),
                Linear({0, 0}, {0, 1500}, {{0, Rgb(0xd8fbff, 0.10f)}, {1, Rgb(0xd8fbff, 0)}}));
    }
    Scatter r{5};
    for (int i = 0; i < 46; ++i) {
        // One draw picks the side and a second the distance from it, which keeps bubble centres
        // within 240 pixels of the left or right edge and leaves the middle free for the board.
        const float side = r.Next() < 0.5f ? r.Next() * 240 : kScreenW - r.Next() * 240;
        const Vec c{side, 150 + r.Next() * 1700};
        // Multiplying two draws favours small values: sizes run from 6 to 40, but the average is
        // near 14.
        const float rad = 6 + r.Next() * r.Next() * 34;
        cv.Fill(Outline(Circle(c, rad), std::max(2.0f, rad * 0.14f)), Rgb(0xd8fbff, 0.28f));
        cv.Fill(Circle(c + Vec{-rad * 0.35f, -rad * 0.35f}, rad * 0.22f), Rgb(0xffffff, 0.35f));
    }
    // Three layers of waves from back to front, at 1640, 1735 and 1830, each darker than the last.
    // The shapes reach 10 pixels past the picture so that their soft edges fall outside it.
    for (int w = 0; w < 3; ++w) {
        const float base = 1640.0f + w * 95;
        const Shape sea = Below([=](float x) { return base + std::sin(x * 0.011f + w * 1.7f) * 26 + std::sin(x * 0.027f + w) * 10; },
                                -10, kScreenW + 10, kScreenH + 10);
        cv.Fill(sea, WithAlpha(Darker(p.bottom, 0.2f + w * 0.15f), 0.55f));
    }
}

void ForestBack(Canvas& cv, const Palette& p) {
    cv.FillAll([&](Vec q) {
        const float t = q.y / kScreenH;
        // The noise mottles the green, with a darkening of 0.22 at the most.
        const float n = Fbm(q.x * 0.004f, q.y * 0.004f, 21);
        return Darker(Mix(p.top, p.bottom, t), 0.25f * n);
    });
    Scatter r{9};
    // Soft spots of light, centred in the upper 900 pixels, that fade to nothing at their rims.
    for (int i = 0; i < 30; ++i) {
        const Vec c{r.Next() * kScreenW, r.Next() * 900};
        const float rad = 20 + r.Next() * 60;
        cv.Fill(Circle(c, rad), Radial(c, rad, {{0, Rgb(0xfff6b0, 0.16f)}, {1, Rgb(0xfff6b0, 0.0f)}}));
    }
    // Two curves run from base to tip and back, bent by control points 40% of the way along and w
    // to either side. A quadratic curve goes only half way to its control point, so a leaf with w
    // = 90 bulges about 45 pixels each way. The vein stops at 90% so that it does not poke through
    // the tip.
    auto leaf = [&](Vec base, Vec tip, float w, Color col) {
        const Vec axis = tip - base, n = Normalized({-axis.y, axis.x}) * w;
        Path pa;
        pa.MoveTo(base).QuadTo(Lerp(base, tip, 0.4f) + n, tip, 18).QuadTo(Lerp(base, tip, 0.4f) - n, base, 18);
        cv.Fill(pa.Fill(), col);
        cv.Fill(Capsule(base, Lerp(base, tip, 0.9f), 5), Lighter(col, 0.15f));
    };
    const Color dark = WithAlpha(Darker(p.bottom, 0.3f), 0.7f), mid = WithAlpha(Darker(p.top, 0.35f), 0.55f);
    // The bases lie beyond the left or right edge, so the leaves seem to grow in from outside.
    leaf({-40, 120}, {330, 420}, 90, mid);
    leaf({-60, 380}, {240, 720}, 70, dark);
    leaf({1120, 60}, {760, 360}, 90, dark);
    leaf({1130, 330}, {850, 640}, 70, mid);
    leaf({-50, 1800}, {300, 1420}, 90, mid);
    leaf({1130, 1850}, {780, 1480}, 100, dark);
    // Grass blades 60 to 190 pixels tall whose tips lean up to 30 pixels either way. Their feet
    // sit 2 pixels below the picture so that no gap shows along the bottom.
    for (int i = 0; i < 140; ++i) {
        const float x = r.Next() * kScreenW, h = 60 + r.Next() * 130, lean = (r.Next() - 0.5f) * 60;
        cv.Fill(Polygon({{x - 9, kScreenH + 2}, {x + lean, kScreenH - h}, {x + 9, kScreenH + 2}}),
                WithAlpha(Mix(p.bottom, p.accentDark, r.Next() * 0.5f), 0.85f));
    }
}

void NightBack(Canvas& cv, const Palette& p) {
    cv.FillAll([&](Vec q) {
        const float t = q.y / kScreenH;
        const float n = Fbm(q.x * 0.003f + 4, q.y * 0.003f, 31);
        // The glow peaks three quarters of the way down, at y = 1440, and falls to zero at the
        // top. Since t stays within 0..1, the base of the power never goes negative, which would
        // give NaN.
        Color c = Mix(p.bottom, p.top, std::pow(1 - std::fabs(t - 0.75f) / 0.75f, 1.5f) * 0.8f);
        // Only noise above 0.55 lightens the sky, which leaves separate hazy patches instead of an
        // even veil.
        return Lighter(c, std::max(0.0f, n - 0.55f) * 0.35f);
    });
    Scatter r{3};
    // Stars, mostly tiny because the size again comes from a product of two draws. Some lie as low
    // as 1650 and are covered by the hills painted later.
    for (int i = 0; i < 220; ++i) {
        const Vec c{r.Next() * kScreenW, r.Next() * 1650};
        const float rad = 1.2f + r.Next() * r.Next() * 3.5f;
        cv.Fill(Circle(c, rad), Rgb(0xffffff, 0.35f + r.Next() * 0.6f));
    }
    // Larger four-pointed stars, each with a soft halo beneath it.
    for (int i = 0; i < 14; ++i) {
        const Vec c{r.Next() * kScreenW, r.Next() * 1500};
        const float rad = 9 + r.Next() * 10;
        cv.Fill(Circle(c, rad * 1.6f), Radial(c, rad * 1.6f, {{0, Rgb(0xdfe6ff, 0.35f)}, {1, Rgb(0xdfe6ff, 0)}}));
        cv.Fill(Star(c, rad, rad * 0.18f, 4), Rgb(0xffffff, 0.9f));
    }
    const Vec moon{860, 250};
    cv.Fill(Circle(moon, 260), Radial(moon, 260, {{0.3f, Rgb(0xfff6d0, 0.22f)}, {1, Rgb(0xfff6d0, 0)}}));
    // A second circle, shifted up and to the left, bites into the disc and leaves a crescent that
    // is thickest, about 69 pixels, at the lower right. The halo is painted first so that it lies
    // behind.
    cv.Fill(Subtract(Circle(moon, 95), Circle(moon + Vec{-48, -28}, 82)), Linear({760, 150}, {960, 350}, {{0, Rgb(0xfffbe8)}, {1, Rgb(0xf0d890)}}));
    for (int w = 0; w < 2; ++w) {
        // Two ridges, the darker and lower one in front. The waves are subtracted because y grows
        // downwards; the two sines together lift a crest by up to 120 pixels, to 1500 for the far
        // ridge.
        const Shape hills = Below(
            [=](float x) { return 1620.0f + w * 110 - (std::sin(x * 0.005f + w * 2.1f) * 90 + std::sin(x * 0.013f + w) * 30); },
            -10, kScreenW + 10, kScreenH + 10);
        cv.Fill(hills, Darker(p.bottom, w == 0 ? 0.1f : 0.45f));
    }
}

void WoodBack(Canvas& cv, const Palette& p) {
    // Divides the 1080 pixels into five planks of equal width; another value may leave a narrow
    // strip at the right.
    constexpr float plank = 216;
    cv.FillAll([&](Vec q) {
        const int k = static_cast<int>(q.x / plank);
        const float local = q.x - k * plank;
        // The noise changes far more slowly down the plank than across it, which draws the grain
        // out lengthwise. Shifting and reseeding it by k keeps the grain from running on into the
        // next plank.
        const float warp = Fbm(q.x * 0.01f, q.y * 0.0016f + k * 7, 41 + k) * 70;
        // Grain lines come about every 39 pixels, bent sideways by the warp.
        const float grain = 0.5f + 0.5f * std::sin((local + warp) * 0.16f + k * 2.1f);
        const float fine = ValueNoise(q.x * 0.2f, q.y * 0.01f, 5) * 0.22f;
        // One hash per plank sets its basic tone, a blend of between 0.35 and 0.55 towards the
        // darker colour.
        Color c = Mix(p.top, p.bottom, 0.35f + 0.2f * Hash(k, 0, 3));
        c = Darker(c, grain * 0.22f + fine);
        // Distance to the nearer joint. The last 4 pixels darken towards the gap, by 0.41 at a
        // distance of 1, and the next 4 are slightly lighter, like a worn edge.
        const float edge = std::min(local, plank - local);
        if (edge < 4) c = Darker(c, 0.55f * (1 - edge / 4));
        else if (edge < 8) c = Lighter(c, 0.06f);
        return c;
    });
    // A warm lamp light over the middle of the table.
    cv.Fill(Rect({0, 0, kScreenW, kScreenH}),
            Radial({kScreenW / 2.0f, kScreenH * 0.42f}, kScreenH * 0.55f, {{0, Rgb(0xffd9a0, 0.18f)}, {1, Rgb(0xffd9a0, 0)}}));
}

void SunsetBack(Canvas& cv, const Palette& p) {
    constexpr float horizon = 1380;
    // The sky ends in the palette's top colour at the horizon; its upper colours are fixed here.
    cv.Fill(Rect({0, 0, kScreenW, horizon}), Linear({0, 0}, {0, horizon}, {{0, Rgb(0x3e2a6e)}, {0.45f, Rgb(0xb0487a)},
                                                                          {0.8f, Rgb(0xf47a5a)}, {1, p.top}}));
    const Vec sun{540, horizon};
    // The sun is a full disc centred on the horizon. The water is painted later and covers its
    // lower half, so the water has to stay after the sun and its halo.
    cv.Fill(Circle(sun, 520), Radial(sun, 520, {{0.2f, Rgb(0xffd58a, 0.6f)}, {1, Rgb(0xffd58a, 0)}}));
    cv.Fill(Circle(sun, 190), Linear({0, horizon - 190}, {0, horizon}, {{0, Rgb(0xfff2b0)}, {1, Rgb(0xffa03a)}}));
    Scatter r{17};
    // Each cloud is a flat ellipse with two smaller ones on top. Their centres lie between y = 160
    // and 1010, well clear of the horizon.
    for (int i = 0; i < 9; ++i) {
        const float y = 160 + r.Next() * 850, x = r.Next() * kScreenW, w = 160 + r.Next() * 260;
        Shape cloud = Ellipse({x, y}, w, 26 + r.Next() * 18);
        cloud = Union(cloud, Ellipse({x - w * 0.3f, y - 22}, w * 0.45f, 30));
        cloud = Union(cloud, Ellipse({x + w * 0.25f, y - 18}, w * 0.4f, 26));
        cv.Fill(cloud, Linear({0, y - 50}, {0, y + 30}, {{0, Rgb(0xffc0a0, 0.55f)}, {1, Rgb(0x8a3a70, 0.45f)}}));
    }
    cv.Fill(Rect({0, horizon, kScreenW, kScreenH}), [&](Vec q) {
        // Runs from 0 at the horizon to 1 at the bottom edge.
        const float t = (q.y - horizon) / (kScreenH - horizon);
        Color c = Mix(Rgb(0x8a3a6a), p.bottom, std::pow(t, 0.7f));
        // Clipping the sine at zero leaves bright streaks about 18 pixels apart with plain water
        // between them. The noise shifts them by up to nearly 8 radians, which breaks up the
        // straight lines.
        const float shimmer = std::max(0.0f, std::sin(q.y * 0.35f + Fbm(q.x * 0.01f, q.y * 0.05f, 7) * 9));
        // Limits the glitter to a path under the sun that widens from 200 pixels either side at
        // the horizon to 500 at the bottom.
        const float nearSun = std::max(0.0f, 1 - std::fabs(q.x - 540) / (200 + 300 * t));
        return Lighter(c, shimmer * nearSun * 0.45f * (1 - t * 0.6f));
    });
}

// The vignette runs after the painter so that it darkens the decorations along with the ground.
// The switch has no default, which lets the compiler warn when a new motif has no painter.
Image Background(int n) {
    const Theme th = ThemeOf(n);
    Image img(kScreenW, kScreenH);
    Canvas cv(img);
    switch (th.motif) {
        case Motif::Ocean: OceanBack(cv, th.pal); break;
        case Motif::Forest: ForestBack(cv, th.pal); break;
        case Motif::Night: NightBack(cv, th.pal); break;
        case Motif::Wood: WoodBack(cv, th.pal); break;
        case Motif::Sunset: SunsetBack(cv, th.pal); break;
    }
    Vignette(img);
    return img;
}

// ---- bars ------------------------------------------------------------------------

Image TopBar(int n) {
    const Palette p = ThemeOf(n).pal;
    Image img(kScreenW, 240);
    Canvas cv(img);
    // Starts 80 pixels above the picture, so the upper rounded corners are cut off and the bar
    // seems to hang from the screen edge. The 14 pixels left below it hold the shadow.
    const Shape bar = RoundRect({0, -80, kScreenW, 226}, 56);
    cv.Shadow(bar, {0, 8}, 8, Rgb(0x000000, 0.45f));
    cv.Fill(bar, Linear({0, 0}, {0, 226}, {{0, Lighter(p.bar, 0.12f)}, {1, p.barDark}}));
    // A quiet pattern of the theme's dots along the bar.
    for (int i = 0; i < 27; ++i)
        for (int j = 0; j < 5; ++j) {
            // Every other row is shifted by half the 40-pixel spacing. Clipping against a slightly
            // smaller bar keeps the dots off the rim.
            const Vec c{20.0f + i * 40 + (j % 2) * 20, 24.0f + j * 40};
            cv.Fill(Intersect(Circle(c, 5), Offset(bar, -10)), WithAlpha(p.glow, 0.06f));
        }
    // Rims along the rounded lower edge, fading out up the sides.
    cv.Fill(Outline(Offset(bar, -6), 4), Linear({0, 90}, {0, 170}, {{0, WithAlpha(p.accent, 0)}, {1, WithAlpha(p.accent, 0.9f)}}));
    cv.Fill(Outline(Offset(bar, -1.5f), 3),
            Linear({0, 90}, {0, 170}, {{0, WithAlpha(Darker(p.barDark, 0.4f), 0)}, {1, WithAlpha(Darker(p.barDark, 0.4f), 0.9f)}}));
    cv.Fill(Rect({0, 0, kScreenW, 6}), WithAlpha(p.glow, 0.12f));
    return img;
}

Image NamePlate(int n) {
    const Palette p = ThemeOf(n).pal;
    Image img(480, 130);
    Canvas cv(img);
    // The margins leave room for the shadow below and for the gems, which reach from x = 1 on the
    // left to 479 on the right and overlap the plate's ends by 3 pixels.
    const Shape plate = RoundRect({28, 12, 452, 112}, 50);
    cv.Shadow(plate, {0, 5}, 5, Rgb(0x000000, 0.45f));
    cv.Fill(plate, Linear({0, 12}, {0, 112}, {{0, Darker(p.barDark, 0.35f)}, {1, Darker(p.barDark, 0.15f)}}));
    cv.Fill(Outline(Offset(plate, -3), 5), Linear({0, 12}, {0, 112}, {{0, Lighter(p.accent, 0.35f)}, {1, p.accentDark}}));
    for (float x : {16.0f, 464.0f}) {
        const Shape gem = RegularPolygon({x, 62}, 15, 4);
        cv.Fill(gem, Linear({x - 15, 47}, {x + 15, 77}, {{0, Lighter(p.accent, 0.4f)}, {1, p.accentDark}}));
        cv.Stroke(gem, 2, Darker(p.accentDark, 0.3f));
    }
    return img;
}

Image BarBack(int n) {
    const Palette p = ThemeOf(n).pal;
    Image img(kScreenW, 200);
    Canvas cv(img);
    const Shape r = RoundRect({12, 12, kScreenW - 12, 188}, 40);
    // Partly transparent, so the backdrop shows through the strip.
    cv.Fill(r, Linear({0, 12}, {0, 188}, {{0, WithAlpha(p.barDark, 0.72f)}, {1, WithAlpha(Darker(p.barDark, 0.3f), 0.82f)}}));
    cv.Fill(Outline(Offset(r, -2), 3), WithAlpha(p.glow, 0.28f));
    // Cuts the inner line off at y = 60, so that it reads as light falling from above and not as a
    // second frame.
    cv.Fill(Intersect(Outline(Offset(r, -7), 2), Rect({0, 0, kScreenW, 60})), WithAlpha(p.glow, 0.12f));
    return img;
}

Image PlayButton(int n, Icon icon, const char* label, bool badge, bool second) {
    const Palette p = ThemeOf(n).pal;
    Image img(200, 200);
    // The second flag picks the other colour pair of the palette; the label below takes its dark
    // tone from the same pair so that the two match.
    DrawButtonBody(img, second ? p.second : p.accent, second ? p.secondDark : p.accentDark, 40);
    DrawIcon(img, icon, {100, 80}, 98);
    DrawLabel(img, label, {100, 154}, 30, Darker(second ? p.secondDark : p.accentDark, 0.35f), 170);
    if (badge) {
        // Room for the count the game writes over the button.
        Canvas cv(img);
        const Shape b = Circle({164, 36}, 30);
        cv.Shadow(b, {0, 3}, 3, Rgb(0x000000, 0.45f));
        cv.Fill(b, Radial({156, 28}, 40, {{0, Lighter(p.ink, 0.12f)}, {1, p.ink}}));
        cv.Stroke(b, 4, WithAlpha(p.glow, 0.85f));
    }
    return img;
}

// ---- end panels ---------------------------------------------------------------

Image ClearTitle(int n) {
    const Palette p = ThemeOf(n).pal;
    Image img(900, 320);
    Canvas cv(img);
    const Color ribbon = p.accent, fold = p.accentDark;
    // Tails behind, then the band.
    for (int side : {-1, 1}) {
        // With side at -1 or 1 the same numbers serve both tails. On the left the tail runs from x
        // = 120 out to 10 with its notch at 50. Its inner end lies under the band, which starts at
        // 90, so the tails must be painted first.
        const float x = 450 + side * 330;
        const float out = 450 + side * 440;
        const Shape tail = Polygon({{x, 150}, {out, 150}, {out - side * 40, 205}, {out, 260}, {x, 260}});
        cv.Shadow(tail, {0, 6}, 6, Rgb(0x000000, 0.35f));
        cv.Fill(tail, Darker(ribbon, 0.25f));
        // A small dark triangle just below the band's end, which reads as the ribbon folding back.
        cv.Fill(Polygon({{x, 240}, {x + side * 40, 260}, {x, 260}}), Darker(fold, 0.4f));
    }
    Path band;
    // Both long edges bow upwards in parallel. The control points are 50 pixels higher than the
    // ends, so the middle rises by 25, from 120 to 95 along the top.
    band.MoveTo({90, 120}).QuadTo({450, 70}, {810, 120}).LineTo({810, 240}).QuadTo({450, 190}, {90, 240}).LineTo({90, 120});
    const Shape b = band.Fill();
    cv.Shadow(b, {0, 8}, 8, Rgb(0x000000, 0.4f));
    cv.Fill(b, Linear({0, 90}, {0, 240}, {{0, Lighter(ribbon, 0.35f)}, {0.55f, ribbon}, {1, Darker(ribbon, 0.2f)}}));
    cv.Fill(Outline(Offset(b, -8), 3), WithAlpha(Lighter(ribbon, 0.6f), 0.8f));
    // Three stars, the middle one larger and higher. Its tip comes within 2 pixels of the
    // picture's top, so there is no room to enlarge it.
    for (int i = 0; i < 3; ++i) {
        const Vec c{330.0f + i * 120, i == 1 ? 46.0f : 62.0f};
        const float r = i == 1 ? 44 : 34;
        const Shape s = Star(c, r, r * 0.45f, 5);
        cv.Shadow(s, {0, 4}, 4, Rgb(0x000000, 0.35f));
        cv.Fill(s, Linear({0, c.y - r}, {0, c.y + r}, {{0, Rgb(0xfff6a0)}, {1, Rgb(0xf5a800)}}));
        cv.Stroke(s, 3, Rgb(0x9a5a00));
    }
    DrawLabel(img, "CLEAR!", {450, 166}, 104, Darker(fold, 0.45f), 640);
    return img;
}

Image PanelButton(int n, Icon icon, const char* label, int colour) {
    const Palette p = ThemeOf(n).pal;
    // 0 takes the accent colours, 1 the second pair, and any other value the bar colours, which
    // suit a less prominent button.
    const Color face = colour == 0 ? p.accent : (colour == 1 ? p.second : p.bar);
    const Color dark = colour == 0 ? p.accentDark : (colour == 1 ? p.secondDark : p.barDark);
    Image img(400, 160);
    DrawButtonBody(img, face, dark, 48);
    DrawIcon(img, icon, {86, 74}, 86);
    DrawLabel(img, label, {248, 72}, 56, Darker(dark, 0.35f), 230);
    return img;
}

Image EndPanel(int n) {
    const Palette p = ThemeOf(n).pal;
    Image img(860, 1000);
    // Slightly transparent, with a fine second line drawn 24 pixels inside the frame.
    DrawPanel(img, {20, 20, 840, 970}, 60, WithAlpha(p.barDark, 0.94f), WithAlpha(p.accent, 0.95f), 8);
    Canvas cv(img);
    cv.Fill(Outline(RoundRect({44, 44, 816, 946}, 42), 2.5f), WithAlpha(p.glow, 0.25f));
    return img;
}

Image TimeBar(int n, bool fill) {
    const Palette p = ThemeOf(n).pal;
    Image img(640, 48);
    Canvas cv(img);
    // The track and the filling share one shape and picture size, so the filling lines up when it
    // is laid exactly over the track.
    const Shape r = RoundRect({4, 4, 636, 44}, 20);
    if (fill) {
        cv.Fill(r, Linear({0, 4}, {0, 44}, {{0, Lighter(p.accent, 0.45f)}, {0.5f, p.accent}, {1, p.accentDark}}));
        cv.Fill(RoundRect({16, 9, 624, 18}, 5), Rgb(0xffffff, 0.35f));
    } else {
        cv.Fill(r, WithAlpha(Darker(p.barDark, 0.4f), 0.85f));
        cv.Stroke(r, 3, WithAlpha(p.glow, 0.4f));
    }
    return img;
}

// ---- lettering ---------------------------------------------------------------

Image BonusPopup(int points) {
    Image img(320, 150);
    TextStyle st;
    st.font = Font::Display;
    st.size = 112;
    // The limit includes the outline, which takes 8 pixels on each side, so the digits themselves
    // get 294. Longer numbers are shrunk by DrawText until they fit.
    st.maxWidth = 310;
    st.fill = Linear({0, 20}, {0, 130}, {{0, Rgb(0xfffbd0)}, {0.45f, Rgb(0xffd21a)}, {1, Rgb(0xf07800)}});
    st.outline = Rgb(0x5a2a00);
    st.outlineWidth = 8;
    // A bright colour with no offset turns the shadow into a glow around the digits.
    st.shadow = Rgb(0xffb000, 0.6f);
    st.shadowOffset = {0, 0};
    st.shadowBlur = 14;
    DrawText(img, "+" + std::to_string(points), {160, 75}, st);
    return img;
}

Image GameOverText() {
    Image img(1160, 280);
    TextStyle st;
    st.font = Font::Display;
    st.size = 176;
    st.maxWidth = 1120;
    // The gradient is in pixels from the top of the lettering and does not shrink with it, so a
    // much smaller size would show only its upper colours.
    st.fill = Linear({0, 30}, {0, 220}, {{0, Rgb(0xffffff)}, {0.4f, Rgb(0xffd0c8)}, {1, Rgb(0xe8243a)}});
    st.outline = Rgb(0x3a0610);
    st.outlineWidth = 12;
    st.shadow = Rgb(0x000000, 0.6f);
    st.shadowOffset = {0, 10};
    st.shadowBlur = 14;
    DrawText(img, "GAME OVER", {580, 140}, st);
    return img;
}

}  // namespace

// Registers each picture under its path together with a function that makes it. The functions
// capture n and points by value, so they do not depend on the loop variables still existing when
// they are called.
void AddThemeArt(Catalog& c) {
    for (int n = 1; n <= 5; ++n) {
        const std::string f = "Main/" + std::to_string(n) + "/";
        c.Picture(f + "play_back", [n] { return Background(n); });
        c.Picture(f + "play_top", [n] { return TopBar(n); });
        c.Picture(f + "play_top_dec", [n] { return NamePlate(n); });
        c.Picture(f + "play_top_back", [n] { return BarBack(n); });
        // The last two arguments are the badge and the second colour pair: hint and shuffle carry
        // a badge for their count, and home alone takes the other colours.
        c.Picture(f + "pbp_home", [n] { return PlayButton(n, Icon::Home, "Home", false, true); });
        c.Picture(f + "pbp_hint", [n] { return PlayButton(n, Icon::Hint, "Hint", true, false); });
        c.Picture(f + "pbp_shuffle", [n] { return PlayButton(n, Icon::Shuffle, "Shuffle", true, false); });
        c.Picture(f + "pbp_undo", [n] { return PlayButton(n, Icon::Undo, "Undo", false, false); });
        c.Picture(f + "done_clear", [n] { return ClearTitle(n); });
        // The last argument selects the button colours, so again, next and home each get a
        // different pair.
        c.Picture(f + "done_again", [n] { return PanelButton(n, Icon::Replay, "Again", 1); });
        c.Picture(f + "done_next", [n] { return PanelButton(n, Icon::Next, "Next", 0); });
        c.Picture(f + "done_home", [n] { return PanelButton(n, Icon::Home, "Menu", 2); });
        c.Picture(f + "done_panel", [n] { return EndPanel(n); });
        c.Picture(f + "bar_back", [n] { return TimeBar(n, false); });
        c.Picture(f + "bar_fill", [n] { return TimeBar(n, true); });
    }
    // One picture per amount. A bonus outside this list has no popup registered here, so a new
    // amount must be added.
    for (int points : {5, 10, 20, 30, 50, 75, 100, 200})
        c.Picture("Main/Inc/inc_" + std::to_string(points), [points] { return BonusPopup(points); });
    c.Picture("Text/text_gameover", GameOverText);
}

}  // namespace twinpath::artgen
