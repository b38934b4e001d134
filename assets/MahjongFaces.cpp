// The mahjong faces of tile styles 0 and 1 ("Cells/Mahjong/"). Circles and
// bamboos are drawn here; characters, winds, dragons, flowers and seasons
// take the picture inside the Unicode mahjong glyph (its printed tile border
// is removed) and colour its parts the way printed tiles do.
//
// Suit letters of the material names: w = characters, c = circles,
// t = bamboos.

#include <algorithm>
#include <cmath>
#include <deque>
#include <functional>
#include <string>

#include "assets/Catalog.h"
#include "state/FaceNames.h"
#include "assets/Text.h"
#include "assets/TileArt.h"

namespace twinpath::artgen {

namespace {

const Color kBlue = Rgb(0x1f4ea6);
const Color kGreen = Rgb(0x15834a);
const Color kRed = Rgb(0xc8202b);
const Color kInk = Rgb(0x1a2340);

// ---- circles ---------------------------------------------------------------

void DrawDot(Canvas& cv, Vec c, float r, Color main, Color heart) {
    // Painted from the outside in: each smaller disc covers the middle of the one before, so the
    // shaded colour survives only as a rim between 0.80 r and r.
    cv.Shadow(Circle(c, r), {0.6f, 1.0f}, 1.2f, Rgb(0x5a4320, 0.35f));
    cv.Fill(Circle(c, r), Radial(c + Vec{-r * 0.3f, -r * 0.35f}, r * 1.5f, {{0, Lighter(main, 0.25f)}, {1, Darker(main, 0.25f)}}));
    cv.Fill(Circle(c, r * 0.80f), kIvory);
    // The band is centred on its edge, so it covers 0.575 r to 0.705 r and leaves ivory on both
    // sides.
    cv.Fill(Outline(Circle(c, r * 0.64f), r * 0.13f), main);
    // Eight tiny petals around the heart, as on printed circle tiles.
    for (int i = 0; i < 8; ++i) {
        // Petals reach from 0.33 r to 0.51 r, which fits them between the heart (0.28 r) and the
        // ring without touching either.
        const Vec p = c + Polar(r * 0.42f, kPi / 4 * i);
        cv.Fill(Circle(p, r * 0.09f), main);
    }
    cv.Fill(Circle(c, r * 0.28f), Radial(c, r * 0.28f, {{0, Lighter(heart, 0.3f)}, {1, heart}}));
    cv.Fill(Circle(c, r * 0.09f), kIvory);
}

// Draws the single large circle with the same outside-in layering as DrawDot, but with its own
// fixed colours and a ring of beads.
void BigCircle(Canvas& cv) {
    const Vec c{50, 62.5f};
    const float r = 36;
    cv.Shadow(Circle(c, r), {0.8f, 1.3f}, 1.6f, Rgb(0x5a4320, 0.35f));
    cv.Fill(Circle(c, r), Radial(c + Vec{-10, -12}, r * 1.5f, {{0, Lighter(kGreen, 0.25f)}, {1, Darker(kGreen, 0.2f)}}));
    cv.Fill(Circle(c, r * 0.86f), kIvory);
    for (int i = 0; i < 16; ++i) {
        // Beads span 0.665 r to 0.815 r, inside the ivory band that the blue disc drawn next
        // leaves between 0.62 r and 0.86 r.
        const Vec p = c + Polar(r * 0.74f, 2 * kPi / 16 * i);
        cv.Fill(Circle(p, r * 0.075f), kRed);
    }
    cv.Fill(Circle(c, r * 0.62f), Radial(c, r * 0.62f, {{0, Lighter(kBlue, 0.2f)}, {1, kBlue}}));
    cv.Fill(Circle(c, r * 0.50f), kIvory);
    // Each petal is built above the origin, turned about it in 45 degree steps and then moved to
    // c. It spans 0.13 r to 0.47 r, so the red centre painted afterwards hides the inner tips.
    for (int i = 0; i < 8; ++i) cv.Fill(Moved(Ellipse({0, -r * 0.30f}, r * 0.09f, r * 0.17f), c, kPi / 4 * i), kGreen);
    cv.Fill(Circle(c, r * 0.17f), kRed);
    cv.Fill(Circle(c, r * 0.06f), kIvory);
}

struct Dot {
    float x, y;
    Color main;
    Color heart;
};

// Returns a recipe that runs later, so the lambda captures by value. Each case only chooses
// positions, colours and one common radius, and the loop at the end draws them; case 1 draws
// itself and returns early. Any n outside 1 to 8 gets the nine-circle layout.
std::function<void(Canvas&)> Circles(int n) {
    const Color B = kBlue, G = kGreen, R = kRed;
    return [=](Canvas& cv) {
        std::vector<Dot> d;
        float r = 15;
        switch (n) {
            case 1: BigCircle(cv); return;
            case 2: r = 21; d = {{50, 35, G, R}, {50, 90, B, R}}; break;
            case 3: r = 16.5f; d = {{25, 29, B, R}, {50, 62.5f, R, G}, {75, 96, G, R}}; break;
            case 4: r = 18; d = {{29, 38, B, R}, {71, 38, G, R}, {29, 87, G, R}, {71, 87, B, R}}; break;
            case 5: r = 15.5f; d = {{27, 29, B, R}, {73, 29, G, R}, {50, 62.5f, R, G}, {27, 96, G, R}, {73, 96, B, R}}; break;
            case 6: r = 15; d = {{31, 24, G, R}, {69, 24, G, R}, {31, 64, R, B}, {69, 64, R, B}, {31, 100, R, B}, {69, 100, R, B}}; break;
            case 7:
                r = 12.5f;
                d = {{22, 19, G, R}, {50, 31, G, R}, {78, 43, G, R}, {31, 73, R, B}, {69, 73, R, B}, {31, 103, R, B}, {69, 103, R, B}};
                break;
            case 8:
                r = 12.5f;
                for (int i = 0; i < 4; ++i) {
                    // Four rows in two columns, 27.6 units apart: y = 21, 48.6, 76.2 and 103.8.
                    // With radius 12.5 that leaves 2.6 units between neighbours.
                    d.push_back({31, 21 + i * 27.6f, B, R});
                    d.push_back({69, 21 + i * 27.6f, B, R});
                }
                break;
            default:
                r = 13.5f;
                for (int row = 0; row < 3; ++row)
                    for (int col = 0; col < 3; ++col) {
                        const Color m = row == 0 ? B : (row == 1 ? R : G);
                        d.push_back({22 + col * 28.0f, 28 + row * 34.5f, m, row == 1 ? B : R});
                    }
        }
        for (const Dot& dot : d) DrawDot(cv, {dot.x, dot.y}, r, dot.main, dot.heart);
    };
}

// ---- bamboos ---------------------------------------------------------------

void DrawStick(Canvas& cv, Vec c, float length, float width, Color col, float angle = 0) {
    // The stick is modelled upright around the origin; translating before rotating makes it turn
    // about its own centre. Restore must follow, or the next stick would be placed relative to
    // this one.
    cv.Save();
    cv.Translate(c.x, c.y);
    cv.Rotate(angle);
    const float h = length / 2, w = width / 2;
    const Shape body = RoundRect({-w, -h, w, h}, w * 0.8f);
    cv.Shadow(body, {0.6f, 1.0f}, 1.0f, Rgb(0x5a4320, 0.35f));
    cv.Fill(body, Linear({-w, 0}, {w, 0}, {{0, Darker(col, 0.25f)}, {0.35f, Lighter(col, 0.3f)}, {1, Darker(col, 0.3f)}}));
    // Three nodes: a dark ring with a light lip, the middle one a little proud.
    for (float t : {-0.72f, 0.0f, 0.72f}) {
        // Nodes scale with the stick: at length 46, h is 23 and the outer two sit at about -16.6
        // and 16.6. They are slightly wider than the body (1.12 w), so they stick out at the
        // sides.
        const float y = t * h;
        cv.Fill(RoundRect({-w * 1.12f, y - 1.6f, w * 1.12f, y + 1.6f}, 1.5f), Darker(col, 0.35f));
        cv.Fill(RoundRect({-w * 0.9f, y - 0.5f, w * 0.9f, y + 0.4f}, 0.4f), WithAlpha(Lighter(col, 0.6f), 0.8f));
    }
    cv.Fill(Capsule({-w * 0.35f, -h * 0.6f}, {-w * 0.35f, h * 0.6f}, w * 0.28f), WithAlpha(Lighter(col, 0.7f), 0.5f));
    cv.Restore();
}

struct Stick {
    float x, y;
    Color col;
    float angle = 0;
};

// Works like Circles, with a common length and width for the sticks. It is meant for n from 2 to
// 9: there is no case for 1, which would fall through to the nine-stick layout, and that tile is
// drawn by OneBamboo instead.
std::function<void(Canvas&)> Bamboos(int n) {
    const Color B = kBlue, G = kGreen, R = kRed;
    return [=](Canvas& cv) {
        std::vector<Stick> s;
        float len = 46, wid = 14;
        switch (n) {
            case 2: s = {{50, 36, B}, {50, 89, G}}; break;
            case 3: s = {{50, 36, B}, {30, 89, G}, {70, 89, G}}; break;
            case 4: s = {{30, 36, B}, {70, 36, G}, {30, 89, G}, {70, 89, B}}; break;
            case 5: s = {{24, 36, G}, {76, 36, B}, {50, 62.5f, R}, {24, 89, B}, {76, 89, G}}; break;
            case 6: wid = 13; s = {{22, 36, G}, {50, 36, G}, {78, 36, G}, {22, 89, B}, {50, 89, B}, {78, 89, B}}; break;
            case 7:
                len = 33; wid = 12.5f;
                s = {{50, 23, R}, {22, 62, G}, {50, 62, G}, {78, 62, G}, {22, 101, B}, {50, 101, B}, {78, 101, B}};
                break;
            case 8:
                len = 44; wid = 11;
                // The inner sticks lean by 0.36 rad, about 21 degrees. Left and right mirror each
                // other, and the lower pair reverses the signs of the upper one.
                s = {{14, 36, G}, {86, 36, G}, {38, 36, B, 0.36f}, {62, 36, B, -0.36f},
                     {14, 89, G}, {86, 89, G}, {38, 89, B, -0.36f}, {62, 89, B, 0.36f}};
                break;
            default:
                len = 33; wid = 12.5f;
                for (int row = 0; row < 3; ++row)
                    for (int col = 0; col < 3; ++col)
                        s.push_back({22 + col * 28.0f, 24 + row * 38.5f, col == 1 ? R : (col == 0 ? G : B)});
        }
        for (const Stick& st : s) DrawStick(cv, {st.x, st.y}, len, wid, st.col, st.angle);
    };
}

// ---- glyph pictures ----------------------------------------------------------

// The glyph of a mahjong tile at a large size, with the printed tile border
// (the ink connected to the glyph's outer frame) taken away and the rest
// cropped.
Image GlyphPicture(char32_t cp) {
    Image m = GlyphMask(Font::Mahjong, 420, cp);
    // Cropping comes before the search for the frame, because the seeds are taken from the sides
    // of the image and the frame's ink has to lie there.
    m = Trimmed(m);
    const int w = m.width(), h = m.height();
    // Too small to hold a frame and a picture. The 1 x 1 result is a signal that PlacePicture
    // recognises by its width and skips.
    if (w < 8 || h < 8) return Image(1, 1);
    std::vector<char> seen(static_cast<std::size_t>(w) * h, 0);
    std::deque<std::pair<int, int>> todo;
    // Tests alpha with a very low threshold, so the faint anti-aliased edge of a stroke counts as
    // part of it and is removed along with the frame.
    auto ink = [&](int x, int y) { return m.at(x, y)[3] > 0.02f; };
    // Seeds: every inked pixel on the four sides of the glyph box; the frame
    // lies on all of them.
    for (int x = 0; x < w; ++x) {
        for (int y : {0, h - 1}) if (ink(x, y)) todo.push_back({x, y});
    }
    for (int y = 0; y < h; ++y) {
        for (int x : {0, w - 1}) if (ink(x, y)) todo.push_back({x, y});
    }
    // Seeds are marked before the flood fill starts so that neighbours don't queue them again. A
    // corner pixel may be queued twice by the loops above, which only repeats its neighbour check.
    for (auto [x, y] : todo) seen[static_cast<std::size_t>(y) * w + x] = 1;
    while (!todo.empty()) {
        auto [x, y] = todo.front();
        todo.pop_front();
        // Spreads to all eight neighbours, so strokes joined only at a corner are followed too.
        // Any part of the picture that touches the frame is therefore taken away with it; ink
        // standing free inside stays.
        for (int dy = -1; dy <= 1; ++dy)
            for (int dx = -1; dx <= 1; ++dx) {
                const int nx = x + dx, ny = y + dy;
                if (nx < 0 || ny < 0 || nx >= w || ny >= h) continue;
                char& s = seen[static_cast<std::size_t>(ny) * w + nx];
                if (!s && ink(nx, ny)) {
                    // Marked when queued, not when taken out, so that a pixel reached from several
                    // sides enters the queue once.
                    s = 1;
                    todo.push_back({nx, ny});
                }
            }
    }
    // Also drop the faint fringe just outside the frame's ink.
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            if (seen[static_cast<std::size_t>(y) * w + x]) {
                float* p = m.at(x, y);
                // Pixels are premultiplied, so colour has to go to zero together with alpha.
                p[0] = p[1] = p[2] = p[3] = 0;
            }
    return Trimmed(m);
}

// Row of the widest empty band in the middle of a picture: the gap between
// the numeral and the sign below it on character tiles.
int SplitRow(const Image& m) {
    // Total alpha of each row. A row counts as empty up to 0.5, half of one opaque pixel, so
    // slight anti-aliasing doesn't break a gap.
    std::vector<float> rows(m.height(), 0);
    for (int y = 0; y < m.height(); ++y)
        for (int x = 0; x < m.width(); ++x) rows[y] += m.at(x, y)[3];
    // If no empty row turns up, the length stays 0 and the result is the middle row.
    int bestStart = m.height() / 2, bestLen = 0;
    // Bands must start between 20% and 70% of the height, which keeps margins near the ends out,
    // though a band may run on past 70%. Example: with height 100 and rows 40 to 47 empty, e is
    // 48, the length 8 and the result 40 + 4 = 44.
    for (int y = m.height() / 5; y < m.height() * 7 / 10; ++y) {
        if (rows[y] > 0.5f) continue;
        int e = y;
        while (e < m.height() && rows[e] <= 0.5f) ++e;
        if (e - y > bestLen) bestLen = e - y, bestStart = y;
        // The loop's own increment then skips row e as well; that row is inked or past the end, so
        // no gap is missed.
        y = e;
    }
    return bestStart + bestLen / 2;
}

// Puts a picture into the face inside `area` (face units), scaled to fit and
// centred, painting each pixel with `paint`, which gets the position relative
// to the picture as fractions 0..1.
void PlacePicture(Image& face, const Image& pic, Box area, const std::function<Color(float, float)>& paint) {
    // Drops the 1 x 1 placeholder from GlyphPicture, and keeps a zero width out of the division
    // below.
    if (pic.width() < 2) return;
    const float k = kFaceWidth / kFaceUnitsW;
    const float aw = (area.x1 - area.x0) * k, ah = (area.y1 - area.y0) * k;
    // The smaller ratio makes the whole picture fit. A 300 x 300 picture in a 400 x 535 pixel area
    // gets s = 1.33, becomes 400 x 400, and is centred with 67.5 pixels above and below.
    const float s = std::min(aw / pic.width(), ah / pic.height());
    const int w = std::max(1, static_cast<int>(std::lround(pic.width() * s)));
    const int h = std::max(1, static_cast<int>(std::lround(pic.height() * s)));
    const Image small = pic.Scaled(w, h);
    const Vec tl{area.x0 * k + (aw - w) / 2, area.y0 * k + (ah - h) / 2};
    // A faint engraved shadow first, then the ink.
    DrawMask(face, small, tl + Vec{0.8f, 1.2f}, Solid(Rgb(0x6b5330, 0.25f)));
    // Dividing by the scaled size gives fractions, so the colour rules of the callers hold at any
    // face resolution.
    DrawMask(face, small, tl, [&](Vec p) { return paint(p.x / w, p.y / h); });
}

void CornerIndex(Image& img, const std::string& text, Color col) {
    TextStyle st;
    st.font = Font::Sans;
    st.size = 19;
    st.fill = Solid(col);
    DrawText(img, text, {15, 15}, st);
}

constexpr Box kPictureArea{10, 9, 90, 116};

std::function<void(Image&)> Characters(int n) {
    return [n](Image& face) {
        // The character glyphs follow one another in Unicode: n = 1 gives 0x1F007 and n = 9 gives
        // 0x1F00F, so n has to stay within 1 to 9.
        const Image pic = GlyphPicture(0x1F006 + n);
        // The row becomes a fraction of the height because the paint function receives fractions;
        // the numeral above the split is inked dark and the sign below it red.
        const float split = pic.height() > 1 ? SplitRow(pic) / float(pic.height()) : 0.5f;
        PlacePicture(face, pic, {12, 8, 90, 117}, [&](float, float y) { return y < split ? kInk : kRed; });
        CornerIndex(face, std::to_string(n), kRed);
    };
}

// The lambda copies only the pointer index, not its text, so the string must live as long as the
// recipe; literals do. An empty string leaves out the corner letter.
std::function<void(Image&)> Honour(char32_t cp, Color col, const char* index) {
    return [=](Image& face) {
        const Image pic = GlyphPicture(cp);
        // This one glyph gets a smaller area, 72 x 101 units instead of 80 x 107.
        PlacePicture(face, pic, cp == 0x1F006 ? Box{14, 12, 86, 113} : kPictureArea, [&](float, float) { return col; });
        if (index[0]) CornerIndex(face, index, kRed);
    };
}

std::function<void(Image&)> Bonus(char32_t cp, int number, Color label, Color top, Color bottom) {
    return [=](Image& face) {
        const Image pic = GlyphPicture(cp);
        PlacePicture(face, pic, kPictureArea, [&](float x, float y) {
            // The small name sign sits in the upper left corner of these tiles.
            if (x < 0.40f && y < 0.27f) return label;
            // Pure top colour down to y = 0.15 and pure bottom colour from 0.95 on; y = 0.55 mixes
            // them half and half.
            return Mix(top, bottom, std::clamp((y - 0.15f) / 0.8f, 0.0f, 1.0f));
        });
        CornerNumber(face, number, Darker(top, 0.1f));
    };
}

// Wraps a drawing made in face units: the recipe starts from a fresh ground on each call and hands
// over a canvas already set up for the face. AddGlyph does the same for drawings that work on the
// image's pixels directly.
void Add(Catalog& c, const std::string& name, std::function<void(Canvas&)> draw) {
    c.Picture(FaceFolder::Mahjong + name, [draw] {
        Image face = FaceGround();
        Canvas cv = FaceCanvas(face);
        draw(cv);
        return face;
    });
}

void AddGlyph(Catalog& c, const std::string& name, std::function<void(Image&)> draw) {
    c.Picture(FaceFolder::Mahjong + name, [draw] {
        Image face = FaceGround();
        draw(face);
        return face;
    });
}

void OneBamboo(Image& face) {
    const Image pic = GlyphPicture(0x1F010);
    PlacePicture(face, pic, {12, 10, 88, 115}, [](float x, float y) {
        // The bird: red crest, green body, blue tail feathers.
        if (y < 0.28f && x > 0.3f) return kRed;
        // Green down to y = 0.35, then blending until it is fully blue at 0.95. The upper left,
        // which the crest test above excludes, stays green too.
        return Mix(kGreen, kBlue, std::clamp((y - 0.35f) / 0.6f, 0.0f, 1.0f));
    });
}

}  // namespace

// Pairs faces with names purely by position: 0 to 8 characters, 9 to 17 circles, 18 to 26 bamboos,
// 27 to 33 honours, 34 to 41 bonus tiles. The name table must keep this order and hold at least 42
// names, or pictures end up under the wrong path.
void AddMahjongFaces(Catalog& c) {
    const auto& names = TabMahjong1Mats;
    for (int n = 1; n <= 9; ++n) AddGlyph(c, names[n - 1], Characters(n));
    for (int n = 1; n <= 9; ++n) Add(c, names[8 + n], Circles(n));
    AddGlyph(c, names[18], OneBamboo);
    // Starts at 2 because index 18 is taken by the bird above: n = 2 goes to 19 and n = 9 to 26.
    for (int n = 2; n <= 9; ++n) Add(c, names[17 + n], Bamboos(n));
    AddGlyph(c, names[27], Honour(0x1F000, kInk, "E"));
    AddGlyph(c, names[28], Honour(0x1F001, kInk, "S"));
    AddGlyph(c, names[29], Honour(0x1F002, kInk, "W"));
    AddGlyph(c, names[30], Honour(0x1F003, kInk, "N"));
    AddGlyph(c, names[31], Honour(0x1F004, kRed, ""));
    AddGlyph(c, names[32], Honour(0x1F005, kGreen, ""));
    AddGlyph(c, names[33], Honour(0x1F006, kBlue, ""));
    // Flowers: plum, orchid, bamboo, chrysanthemum; seasons: spring to winter.
    AddGlyph(c, names[34], Bonus(0x1F022, 1, kRed, Rgb(0xe0407a), Rgb(0x7a4a2a)));
    AddGlyph(c, names[35], Bonus(0x1F023, 2, kRed, Rgb(0x9b45c8), Rgb(0x2f8a46)));
    AddGlyph(c, names[36], Bonus(0x1F024, 3, kRed, Rgb(0x3aa04a), Rgb(0x1c6a32)));
    AddGlyph(c, names[37], Bonus(0x1F025, 4, kRed, Rgb(0xeaa012), Rgb(0xc0501a)));
    // Numbers restart at 1 for the second group of four, so the label colour, blue instead of red,
    // helps tell the groups apart.
    AddGlyph(c, names[38], Bonus(0x1F026, 1, kBlue, Rgb(0xe8305c), Rgb(0x2f9a46)));
    AddGlyph(c, names[39], Bonus(0x1F027, 2, kBlue, Rgb(0xf39a10), Rgb(0xe0501a)));
    AddGlyph(c, names[40], Bonus(0x1F028, 3, kBlue, Rgb(0xd8701a), Rgb(0xa83a18)));
    AddGlyph(c, names[41], Bonus(0x1F029, 4, kBlue, Rgb(0x3a8ee0), Rgb(0x1d4fa0)));
}

}  // namespace twinpath::artgen
