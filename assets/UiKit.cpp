/*
 * Builds icons as vector shapes and paints icons, buttons, labels, panels and wrapped text into an
 * image the caller owns. Small builders combine strokes and solids by union and subtraction,
 * IconShape picks one of them, and DrawIcon places and colours the result. The painters lay down
 * shadow, body and highlights in that order, because later fills cover earlier ones. For text,
 * WrapText splits and measures, and DrawParagraph draws the resulting lines one below the other.
 */
#include "assets/UiKit.h"

#include <cmath>

namespace twinpath::artgen {

namespace {

// Samples both end angles, so the result has steps + 1 points. Angles are in radians and, with y
// pointing down, grow clockwise on screen. The product with i is a float before the division, so
// the integer steps does not truncate it.
std::vector<Vec> Arc(Vec c, float r, float from, float to, int steps = 40) {
    std::vector<Vec> pts;
    for (int i = 0; i <= steps; ++i) pts.push_back(c + Polar(r, from + (to - from) * i / steps));
    return pts;
}

// Only the direction of dir counts, as its length is normalised away. The base lies size behind
// the tip and reaches 0.62 * size to each side: tip (94, 28), direction (1, 0) and size 20 give
// base corners (74, 40.4) and (74, 15.6).
Shape ArrowHead(Vec tip, Vec dir, float size) {
    const Vec d = Normalized(dir), n{-d.y, d.x};
    return Polygon({tip, tip - d * size + n * size * 0.62f, tip - d * size - n * size * 0.62f});
}

Shape House() {
    Shape roof = Offset(Polygon({{50, 10}, {90, 46}, {10, 46}}), 3);
    Shape body = RoundRect({22, 40, 78, 88}, 4);
    Shape s = Union(roof, body);
    // The door runs to 89, one unit past the walls at 88, so it opens through the bottom instead
    // of leaving a sliver.
    s = Subtract(s, RoundRect({42, 60, 58, 89}, 3));
    return Union(s, RoundRect({64, 14, 76, 36}, 2));
}

Shape Bulb() {
    Shape glass = SmoothUnion(Circle({50, 40}, 25), RoundRect({38, 50, 62, 70}, 4), 10);
    Shape s = Union(glass, RoundRect({38, 73, 62, 79}, 3));
    s = Union(s, RoundRect({40, 82, 60, 88}, 3));
    s = Union(s, RoundRect({44, 90, 56, 95}, 3));
    // Rays
    for (float a : {-2.6f, -2.0f, -1.57f, -1.14f, -0.54f}) s = Union(s, Capsule(Vec{50, 40} + Polar(31, a), Vec{50, 40} + Polar(40, a), 5));
    return Subtract(s, Capsule({44, 40}, {50, 52}, 3.5f));
}

Shape Shuffle() {
    Path a, b;
    a.MoveTo({10, 28}).LineTo({26, 28}).CubicTo({48, 28}, {52, 72}, {74, 72}).LineTo({80, 72});
    b.MoveTo({10, 72}).LineTo({26, 72}).CubicTo({48, 72}, {52, 28}, {74, 28}).LineTo({80, 28});
    Shape s = Union(a.Stroke(10), b.Stroke(10));
    // The heads begin at x = 74 and the strokes run on to 80, so they overlap without a seam.
    s = Union(s, ArrowHead({94, 28}, {1, 0}, 20));
    return Union(s, ArrowHead({94, 72}, {1, 0}, 20));
}

Shape Replay() {
    const Vec c{50, 52};
    // The sweep is 1.65 pi, about 297 degrees, and the remaining gap leaves room for the arrow
    // head.
    const float from = -kPi * 0.30f, to = kPi * 1.35f;
    Shape ring = Polyline(Arc(c, 31, from, to), 11);
    const Vec end = c + Polar(31, to);
    // Derivative of the circle at the end angle, so the head points the way the ring runs. Its tip
    // lies 16 beyond the end and its base 26 behind the tip, which buries the base 10 units in the
    // ring.
    const Vec tangent{-std::sin(to), std::cos(to)};
    return Union(ring, ArrowHead(end + tangent * 16, tangent, 26));
}

Shape NextArrow() {
    return Union(Offset(Polygon({{36, 22}, {80, 50}, {36, 78}}), 4), RoundRect({14, 42, 44, 58}, 3));
}

Shape BackArrow() {
    return Union(Offset(Polygon({{64, 22}, {20, 50}, {64, 78}}), 4), RoundRect({56, 42, 86, 58}, 3));
}

// A hooked arrow turning back to the left.
Shape UndoArrow() {
    Path hook;
    hook.MoveTo({30, 36}).LineTo({58, 36}).CubicTo({90, 36}, {90, 80}, {58, 80}).LineTo({36, 80});
    return Union(hook.Stroke(12), ArrowHead({8, 36}, {-1, 0}, 28));
}

Shape Speaker() {
    return Union(RoundRect({10, 36, 30, 64}, 3), Offset(Polygon({{26, 36}, {50, 16}, {50, 84}, {26, 64}}), 2));
}

Shape Padlock() {
    // From pi to 2 pi the arc passes over the top, since y points down. It ends at y = 40, and the
    // two capsules carry the legs down into the body, which starts at 46.
    Shape shackle = Polyline(Arc({50, 40}, 18, kPi, 2 * kPi, 30), 9);
    shackle = Union(shackle, Capsule({32, 40}, {32, 50}, 9));
    shackle = Union(shackle, Capsule({68, 40}, {68, 50}, 9));
    Shape body = RoundRect({20, 46, 80, 92}, 9);
    // The keyhole is cut before the shackle is joined.
    body = Subtract(body, Union(Circle({50, 64}, 7), Capsule({50, 66}, {50, 80}, 6)));
    return Union(shackle, body);
}

Shape Leaf() {
    Path p;
    p.MoveTo({18, 86}).QuadTo({14, 20}, {86, 14}).QuadTo({84, 80}, {18, 86});
    return Subtract(p.Fill(), Polyline({{24, 80}, {70, 30}}, 4));
}

Shape Hourglass() {
    Shape s = Union(RoundRect({20, 8, 80, 18}, 3), RoundRect({20, 82, 80, 92}, 3));
    Path glass;
    glass.MoveTo({27, 18}).LineTo({73, 18}).QuadTo({72, 40}, {55, 50}).QuadTo({72, 60}, {73, 82}).LineTo({27, 82})
        .QuadTo({28, 60}, {45, 50}).QuadTo({28, 40}, {27, 18});
    return Union(s, glass.Fill());
}

Shape Tiles() {
    // Two tiles side by side: the classic board.
    Shape a = Subtract(RoundRect({10, 20, 48, 80}, 7), RoundRect({17, 27, 41, 73}, 4));
    Shape b = Subtract(RoundRect({52, 20, 90, 80}, 7), RoundRect({59, 27, 83, 73}, 4));
    return Union(Union(a, b), Union(Circle({29, 50}, 8), Circle({71, 50}, 8)));
}

Shape Zoom() {
    // The first and last points coincide after a full turn, which closes the ring.
    Shape lens = Polyline(Arc({42, 42}, 24, 0, 2 * kPi, 48), 9);
    Shape s = Union(lens, Capsule({60, 60}, {86, 86}, 13));
    s = Union(s, Capsule({30, 42}, {54, 42}, 7));
    return Union(s, Capsule({42, 30}, {42, 54}, 7));
}

}  // namespace

// There is no default case, so a compiler can warn when a new Icon has no shape. A value that
// matches no case falls through to the small dot at the end.
Shape IconShape(Icon icon) {
    switch (icon) {
        case Icon::Home: return House();
        case Icon::Hint: return Bulb();
        case Icon::Shuffle: return Shuffle();
        case Icon::Replay: return Replay();
        case Icon::Next: return NextArrow();
        case Icon::Back: return BackArrow();
        case Icon::SoundOn: {
            Shape s = Speaker();
            s = Union(s, Polyline(Arc({50, 50}, 16, -0.8f, 0.8f, 16), 7));
            return Union(s, Polyline(Arc({50, 50}, 32, -0.85f, 0.85f, 20), 7));
        }
        case Icon::SoundOff: {
            Shape s = Speaker();
            s = Union(s, Capsule({62, 36}, {88, 64}, 8));
            return Union(s, Capsule({62, 64}, {88, 36}, 8));
        }
        case Icon::Help: {
            Path q;
            q.MoveTo({32, 34}).CubicTo({32, 12}, {70, 10}, {70, 32}).CubicTo({70, 46}, {52, 46}, {51, 62});
            return Union(q.Stroke(12), Circle({51, 82}, 7.5f));
        }
        case Icon::Lock: return Padlock();
        case Icon::Star: return Star({50, 54}, 44, 19, 5);
        case Icon::Check: return Polyline({{16, 52}, {40, 76}, {86, 26}}, 14);
        case Icon::Relax: return Leaf();
        case Icon::Challenge: return Hourglass();
        case Icon::Classic: return Tiles();
        case Icon::Modern: return Zoom();
        case Icon::Undo: return UndoArrow();
    }
    return Circle({50, 50}, 10);
}

void DrawIcon(Image& img, Icon icon, Vec c, float size, Color col) {
    Canvas cv(img);
    // Translation comes before scaling, so it is in pixels. With c = (40, 40) and size 64 the
    // origin moves to 8 and the scale is 0.64, which puts the box centre at 50 * 0.64 + 8 = 40.
    cv.Translate(c.x - size / 2, c.y - size / 2);
    cv.Scale(size / 100.0f);
    const Shape s = IconShape(icon);
    cv.Shadow(s, {0, 3}, 3, Rgb(0x000000, 0.35f));
    cv.Fill(s, Linear({0, 0}, {0, 100}, {{0, col}, {1, Darker(col, 0.12f)}}));
}

void DrawButtonBody(Image& img, Color face, Color dark, float radius) {
    Canvas cv(img);
    const float w = static_cast<float>(img.width()), h = static_cast<float>(img.height());
    // Insets and radius are pixels and do not scale with the image. The body ends at h - 8 and the
    // top at h - 16, so 8 pixels of the dark colour show below as the button's thickness. The
    // height must exceed 20 for the top to have any extent.
    const Shape outer = RoundRect({4, 4, w - 4, h - 8}, radius);
    cv.Shadow(outer, {0, 6}, 5, Rgb(0x000000, 0.4f));
    cv.Fill(outer, dark);
    const Shape top = RoundRect({4, 4, w - 4, h - 16}, radius);
    cv.Fill(top, Linear({0, 4}, {0, h - 16}, {{0, Lighter(face, 0.3f)}, {0.5f, face}, {1, Darker(face, 0.12f)}}));
    cv.Fill(Outline(Offset(top, -2), 2.5f), WithAlpha(Lighter(face, 0.55f), 0.7f));
    // The gloss: a soft light band over the upper half.
    const Shape gloss = Intersect(Offset(top, -6), Rect({0, 0, w, h * 0.42f}));
    cv.Fill(gloss, Linear({0, 4}, {0, h * 0.42f}, {{0, Rgb(0xffffff, 0.38f)}, {1, Rgb(0xffffff, 0.06f)}}));
}

void DrawLabel(Image& img, const std::string& text, Vec centre, int size, Color outline, float maxWidth, Font font) {
    TextStyle st;
    st.font = font;
    st.size = size;
    st.maxWidth = maxWidth;
    st.fill = Linear({0, 0}, {0, size * 1.3f}, {{0.2f, Rgb(0xffffff)}, {1, Rgb(0xf0ead8)}});
    st.outline = outline;
    // Integer division: size 40 gives 3, and sizes below 36 get the minimum of 2.
    st.outlineWidth = std::max(2, size / 12);
    st.shadow = Rgb(0x000000, 0.45f);
    st.shadowOffset = {0, size / 14.0f + 1};
    st.shadowBlur = size / 10.0f + 1;
    DrawText(img, text, centre, st);
}

void DrawPanel(Image& img, Box box, float radius, Color fill, Color rim, float rimWidth) {
    Canvas cv(img);
    const Shape r = RoundRect(box, radius);
    // The shadow falls outside the box, so the image needs spare room around it, most of all
    // below.
    cv.Shadow(r, {0, 8}, 10, Rgb(0x000000, 0.35f));
    cv.Fill(r, Linear({0, box.y0}, {0, box.y1}, {{0, Lighter(fill, 0.08f)}, {1, Darker(fill, 0.1f)}}));
    cv.Fill(Outline(Offset(r, -rimWidth / 2), rimWidth), rim);
}

namespace {
// Splits UTF-8 text into its characters.
std::vector<std::string> Characters(const std::string& s) {
    std::vector<std::string> out;
    for (std::size_t i = 0; i < s.size();) {
        const unsigned char c = static_cast<unsigned char>(s[i]);
        // The lead byte tells the length of the character, so the text must be valid UTF-8. The
        // unsigned cast matters where char is signed, as bytes from 0x80 up would otherwise
        // compare as negative and count as single. A character cut off at the end is taken as far
        // as it goes.
        const std::size_t n = c < 0x80 ? 1 : (c < 0xe0 ? 2 : (c < 0xf0 ? 3 : 4));
        out.push_back(s.substr(i, n));
        i += n;
    }
    return out;
}
}  // namespace

// Fills lines greedily, adding one unit at a time until the next would not fit. If "one two" fits
// but "one two three" does not, the lines are "one two" and "three". Empty text gives no lines.
std::vector<std::string> WrapText(const std::string& text, Font font, int size, float width, bool anywhere) {
    std::vector<std::string> units;
    if (anywhere) {
        units = Characters(text);
    } else {
        std::string word;
        for (char ch : text) {
            word += ch;
            // The space stays with the word before it, so joining units restores the text. Only a
            // space ends a word; a newline does not.
            if (ch == ' ') units.push_back(word), word.clear();
        }
        if (!word.empty()) units.push_back(word);
    }
    std::vector<std::string> lines;
    std::string line;
    for (const std::string& u : units) {
        const std::string trial = line + u;
        // Measured without trailing spaces, so a space at the end cannot push a fitting word down.
        std::string trimmed = trial;
        while (!trimmed.empty() && trimmed.back() == ' ') trimmed.pop_back();
        // Closing punctuation never starts a line.
        const bool closing = u == "，" || u == "。" || u == "）" || u == "；" || u == "、" || u == "”" || u == "：";
        // The first unit of a line is accepted whatever its width, so a word wider than the limit
        // stands alone and is not split. A closing mark is also accepted past the limit.
        if (!line.empty() && !closing && MeasureText(font, size, trimmed) > width) {
            while (!line.empty() && line.back() == ' ') line.pop_back();
            // Opening brackets and quotes go down with the text they open.
            std::string carry;
            for (const char* open : {"（", "“"}) {
                const std::string o = open;
                if (line.size() > o.size() && line.compare(line.size() - o.size(), o.size(), o) == 0) {
                    carry = o;
                    line.resize(line.size() - o.size());
                }
            }
            lines.push_back(line);
            line = carry + u;
        } else {
            line = trial;
        }
    }
    while (!line.empty() && line.back() == ' ') line.pop_back();
    if (!line.empty()) lines.push_back(line);
    return lines;
}

float DrawParagraph(Image& img, const std::string& text, Vec topLeft, float width, Font font, int size, Color col,
                    bool anywhere, float lineGap) {
    float y = topLeft.y;
    for (const std::string& line : WrapText(text, font, size, width, anywhere)) {
        const Image m = TextMask(font, size, line);
        DrawMask(img, m, {topLeft.x, y}, Solid(col));
        // Size 20 with a gap of 1.35 advances 27 pixels, so three lines from y = 100 return 181.
        // Empty text returns topLeft.y unchanged.
        y += size * lineGap;
    }
    return y;
}

}  // namespace twinpath::artgen
