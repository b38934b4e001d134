// The plant faces of tile style 4 ("Cells/Plant/"): fruit, vegetables,
// flowers and leaves drawn as shaded vector pictures, one per face.

#include <cmath>
#include <functional>
#include <string>

#include "assets/Catalog.h"
#include "state/FaceNames.h"
#include "assets/TileArt.h"

namespace twinpath::artgen {

namespace {

// Paints 36 plant pictures from simple shapes and hands them to the catalog as ready-to-run
// painters. The small helpers build and shade the recurring parts: round bodies, leaves, stems,
// petal rings and scattered seeds. Each plant function places those parts at fixed coordinates,
// with y growing downward, and paints from back to front, so the order of calls decides what
// covers what. A table lists the plant functions by position, and AddPlantFaces pairs each
// position with the material name at the same index, makes a fresh face image and runs the painter
// on it.
const Color kLeaf = Rgb(0x3f9b35);
const Color kLeafDark = Rgb(0x2a6e2a);
const Color kStem = Rgb(0x6d4a2a);
const Color kShadow = Rgb(0x3a2a10, 0.35f);

// ---- helpers -----------------------------------------------------------------

// A glossy round body: soft shadow, light from the upper left, a thin darker
// rim and a shine.
void Glossy(Canvas& cv, const Shape& s, Color base, float shine = 0.5f) {
    // All shading is derived from the bounding box, so any shape can be passed in, and an
    // irregular one is lit as if it were a ball filling that box.
    const Box b = s.box;
    const Vec c{(b.x0 + b.x1) / 2, (b.y0 + b.y1) / 2};
    // Half the longer side, so a long body gets a highlight scaled to its length.
    const float r = std::max(b.x1 - b.x0, b.y1 - b.y0) / 2;
    cv.Shadow(s, {1.2f, 2.2f}, 2.2f, kShadow);
    // The light centre sits about 0.53r from the middle, so the far rim of a circle is about 1.53r
    // away. The 1.6r radius reaches past it, and the darkest stop falls just outside the body. For
    // radius 34 at (50, 70) the light centre is (38.1, 56.4).
    cv.Fill(s, Radial(c + Vec{-r * 0.35f, -r * 0.4f}, r * 1.6f,
                      {{0, Lighter(base, 0.35f)}, {0.45f, base}, {1, Darker(base, 0.45f)}}));
    cv.Stroke(s, 1.0f, WithAlpha(Darker(base, 0.5f), 0.7f));
    // The shine value is the opacity of the white spot. Callers pass 0 for matt surfaces such as
    // pineapple, broccoli or the cactus pot, and the spot is then left out.
    if (shine > 0)
        cv.Fill(Moved(Ellipse({0, 0}, r * 0.22f, r * 0.13f), c + Vec{-r * 0.42f, -r * 0.45f}, -0.6f),
                Rgb(0xffffff, shine));
}

// Two quadratic curves from base to tip and back, with control points 40% along the axis and
// pushed out by width to either side. A quadratic curve reaches only half way to its control
// point, so each side bulges by width / 2 and a width of 8 gives a leaf about 8 across, widest a
// little nearer the base.
Shape LeafShape(Vec base, Vec tip, float width) {
    const Vec axis = tip - base;
    const Vec n = Normalized({-axis.y, axis.x}) * width;
    const Vec m1 = Lerp(base, tip, 0.4f);
    Path p;
    p.MoveTo(base).QuadTo(m1 + n, tip, 14).QuadTo(m1 - n, base, 14);
    return p.Fill();
}

// Pass shadow as false for leaves packed in a ring, as in Strawberry and Sunflower, where each
// shadow would darken the neighbour painted before it.
void DrawLeaf(Canvas& cv, Vec base, Vec tip, float width, Color col, bool shadow = true) {
    const Shape leaf = LeafShape(base, tip, width);
    if (shadow) cv.Shadow(leaf, {1, 1.8f}, 1.8f, kShadow);
    const Vec n = Normalized({-(tip - base).y, (tip - base).x});
    // The gradient runs across the leaf, between its widest edges. The light half is tied to the
    // direction from base to tip, so swapping the two points also swaps the light and dark sides.
    cv.Fill(leaf, Linear(base + n * width * 0.5f, base - n * width * 0.5f, {{0, Lighter(col, 0.25f)}, {1, Darker(col, 0.25f)}}));
    cv.Stroke(leaf, 0.8f, Darker(col, 0.4f));
    // The midrib ends at 85% of the length, before the leaf narrows to its point.
    cv.Fill(Capsule(base, Lerp(base, tip, 0.85f), 1.2f), WithAlpha(Lighter(col, 0.5f), 0.8f));
}

void DrawStem(Canvas& cv, std::vector<Vec> pts, float width, Color col) {
    const Shape s = Polyline(pts, width);
    cv.Shadow(s, {0.8f, 1.2f}, 1.2f, kShadow);
    cv.Fill(s, col);
}

// The argument order is start, control point, end. The result is the curve flattened to points,
// and steps sets how finely, so code that indexes the points depends on the steps it passed.
std::vector<Vec> Curve(Vec a, Vec c, Vec b, int steps = 16) {
    Path p;
    p.MoveTo(a).QuadTo(c, b, steps);
    return p.points();
}

// dist is how far a petal's centre lies from c, and len and wid are half-axes, so a petal spans
// dist - len to dist + len. Petals go round in order and each overlaps the one before it.
void Petals(Canvas& cv, Vec c, int n, float dist, float len, float wid, Color col, float rot = 0, bool notch = false) {
    for (int i = 0; i < n; ++i) {
        const float a = rot + 2 * kPi * i / n;
        // The petal is built straight above the origin, then turned by a and moved to c, so one
        // upright shape serves every direction.
        Shape petal = Moved(Ellipse({0, -dist}, wid, len), c, a);
        // The bite is centred just beyond the petal's end and moved the same way as the petal.
        // With dist 17, len 17 and wid 12 it has radius 5.4 at distance 34.85, so it cuts about
        // 4.5 into the tip.
        if (notch) petal = Subtract(petal, Moved(Circle({0, -dist - len * 1.05f}, wid * 0.45f), c, a));
        cv.Shadow(petal, {0.6f, 1.2f}, 1.4f, Rgb(0x3a2a10, 0.2f));
        // The gradient is centred on the flower rather than the petal, so the petals share a dark
        // base and a light tip whatever their angle.
        cv.Fill(petal, Radial(c, dist + len, {{0, Darker(col, 0.15f)}, {0.5f, col}, {1, Lighter(col, 0.3f)}}));
        cv.Stroke(petal, 0.7f, Darker(col, 0.3f));
    }
}

// Lays a staggered grid over area and keeps the points that fall well inside the shape. step must
// be above zero, or the loops never advance.
void Seeds(Canvas& cv, const Shape& within, Box area, float step, float r, Color col, float jitter = 0.3f) {
    int row = 0;
    for (float y = area.y0; y <= area.y1; y += step, ++row)
        for (float x = area.x0 + (row % 2) * step / 2; x <= area.x1; x += step) {
            // The scatter comes from sine and cosine of the grid position, not from a random
            // generator, so a picture comes out the same on every run. A point moves at most step
            // * jitter along each axis: 3 units for step 10 and jitter 0.3. A jitter of 0 keeps
            // the exact grid.
            const Vec p{x + std::sin(x * 1.7f + y) * step * jitter, y + std::cos(x + y * 2.3f) * step * jitter};
            // The distance is negative inside the shape. Asking for a depth of 2r keeps a seed,
            // whose longest half-axis is r, clear of the outline: r 1.6 needs a depth of more than
            // 3.2.
            if (within.sdf(p) < -r * 2) cv.Fill(Ellipse(p, r * 0.7f, r), col);
        }
}

// ---- fruit ---------------------------------------------------------------------

void Apple(Canvas& cv) {
    Shape body = SmoothUnion(Circle({37, 70}, 26), Circle({63, 70}, 26), 10);
    body = SmoothUnion(body, Circle({50, 84}, 24), 8);
    // The bite reaches down to y = 41 + 7 = 48, exactly where the stem starts, so the stem appears
    // to grow out of the dimple.
    body = Subtract(body, Circle({50, 41}, 7));
    DrawStem(cv, {{50, 48}, {53, 36}, {57, 26}}, 4, kStem);
    Glossy(cv, body, Rgb(0xd91f26), 0.6f);
    DrawLeaf(cv, {54, 36}, {78, 24}, 8, kLeaf);
}

void Cherries(Canvas& cv) {
    // Both stems end at (58, 22), and their lower ends lie inside the cherries. They are painted
    // first so that the fruit hides those ends.
    DrawStem(cv, Curve({33, 82}, {38, 46}, {58, 22}), 2.8f, Rgb(0x5f7d2a));
    DrawStem(cv, Curve({68, 88}, {68, 50}, {58, 22}), 2.8f, Rgb(0x5f7d2a));
    DrawLeaf(cv, {58, 24}, {82, 16}, 8, kLeaf);
    Glossy(cv, Circle({32, 90}, 17), Rgb(0xb3102c), 0.65f);
    Glossy(cv, Circle({68, 95}, 17), Rgb(0xc2142f), 0.65f);
}

void Strawberry(Canvas& cv) {
    Path p;
    p.MoveTo({50, 114}).CubicTo({22, 102}, {12, 56}, {30, 46}).QuadTo({50, 38}, {70, 46}).CubicTo({88, 56}, {78, 102}, {50, 114});
    const Shape body = p.Fill();
    Glossy(cv, body, Rgb(0xe0242f), 0.35f);
    Seeds(cv, body, {20, 52, 80, 108}, 10, 1.6f, Rgb(0xf6dd6a));
    // The six leaves fan from 0.05 pi to 0.95 pi, which with y downward lays them over the top of
    // the fruit, 32.4 degrees apart.
    for (int i = 0; i < 6; ++i) DrawLeaf(cv, {50, 44}, Vec{50, 44} + Polar(20, kPi * (0.05f + 0.9f * i / 5) + kPi * 0.0f), 5, kLeaf, false);
    DrawStem(cv, {{50, 44}, {50, 30}, {55, 22}}, 3.4f, Rgb(0x4f8a2a));
}

void Lemon(Canvas& cv) {
    Shape body = Moved(Ellipse({0, 0}, 35, 26), {50, 68}, -0.35f);
    // The end knobs use the same centre and tilt as the body, so they stay on its long axis. This
    // one reaches 33 + 7 = 40 from the centre, 5 past the body's 35. Changing the tilt means
    // changing it in all three lines.
    body = SmoothUnion(body, Moved(Ellipse({33, 0}, 7, 5), {50, 68}, -0.35f), 6);
    body = SmoothUnion(body, Moved(Ellipse({-33, 0}, 6, 5), {50, 68}, -0.35f), 6);
    Glossy(cv, body, Rgb(0xf7d51e), 0.55f);
    Seeds(cv, body, {20, 45, 85, 95}, 7, 0.6f, Rgb(0xd9a90e, 0.5f));
    DrawLeaf(cv, {70, 46}, {86, 26}, 7, kLeaf);
}

void Orange(Canvas& cv) {
    const Shape body = Circle({50, 70}, 34);
    Glossy(cv, body, Rgb(0xff8a12), 0.5f);
    Seeds(cv, body, {18, 38, 82, 102}, 7, 0.65f, Rgb(0xc85a00, 0.45f));
    cv.Fill(Star({50, 38}, 4, 1.5f, 5), Rgb(0x7a5a1a));
    DrawLeaf(cv, {50, 37}, {30, 20}, 8, kLeaf);
    DrawLeaf(cv, {51, 37}, {70, 24}, 6, kLeafDark);
}

void Pear(Canvas& cv) {
    // The two circles overlap by only 8 units, and the large blend radius of 22 fills the waist
    // between them into a smooth neck.
    const Shape body = SmoothUnion(Circle({50, 86}, 27), Circle({50, 52}, 15), 22);
    Glossy(cv, body, Rgb(0xb9d13c), 0.5f);
    // The blush fades to zero opacity at its own rim, so it shows no edge, and the intersection
    // stops it spilling past the pear's right side.
    cv.Fill(Intersect(body, Circle({64, 90}, 16)), Radial({64, 90}, 16, {{0, Rgb(0xf08a3a, 0.45f)}, {1, Rgb(0xf08a3a, 0)}}));
    DrawStem(cv, {{50, 40}, {52, 30}, {58, 20}}, 3.6f, kStem);
    DrawLeaf(cv, {53, 30}, {74, 26}, 7, kLeaf);
}

void Grapes(Canvas& cv) {
    DrawStem(cv, {{50, 40}, {50, 28}, {56, 18}}, 3.4f, kStem);
    DrawLeaf(cv, {52, 30}, {80, 20}, 10, kLeaf);
    // Four rows of 4, 3, 2 and 1 grapes. Centres are 18 apart in a row while each grape is 21
    // wide, so neighbours overlap and later ones lie in front.
    const Vec rows[] = {{23, 46}, {41, 46}, {59, 46}, {77, 46}, {32, 63}, {50, 63}, {68, 63}, {41, 80}, {59, 80}, {50, 97}};
    for (Vec g : rows) Glossy(cv, Circle(g, 10.5f), Rgb(0x7b2d9e), 0.55f);
}

void Banana(Canvas& cv) {
    auto one = [&](Vec a, Vec ctrl, Vec b, Color col) {
        const std::vector<Vec> spine = Curve(a, ctrl, b, 28);
        Shape body = Circle(spine[0], 2.5f);
        for (std::size_t i = 1; i < spine.size(); ++i) {
            const float t = static_cast<float>(i) / (spine.size() - 1);
            body = Union(body, Circle(spine[i], 2.5f + 11.0f * std::pow(std::sin(kPi * t), 0.7f)));
        }
        Glossy(cv, body, col, 0.4f);
        cv.Fill(Polyline(Curve(Lerp(a, ctrl, 0.3f), ctrl + Vec{4, -6}, Lerp(ctrl, b, 0.7f)), 1.2f), WithAlpha(Darker(col, 0.35f), 0.6f));
        cv.Fill(Circle(b, 3.2f), Rgb(0x4a3216));
        DrawStem(cv, {a, a + Vec{-3, -9}}, 5, Rgb(0x8a8a2a));
    };
    // The duller banana is painted first so that the brighter one lies over it.
    one({30, 30}, {40, 96}, {92, 92}, Rgb(0xe8bf1a));
    one({26, 34}, {22, 104}, {84, 112}, Rgb(0xf7d733));
}

void Watermelon(Canvas& cv) {
    cv.Save();
    // From here the origin is the middle of the cut edge, so the slice can be built as half
    // circles below y = 0 and the rotation tilts them all together.
    cv.Translate(50, 50);
    cv.Rotate(-0.22f);
    // The three half circles have radii 44, 38 and 35, which leaves a green rind 6 wide and a pale
    // layer 3 wide around the flesh.
    const Shape half = Intersect(Circle({0, 0}, 44), Rect({-46, 0, 46, 46}));
    cv.Shadow(half, {1, 2}, 2, kShadow);
    cv.Fill(half, Rgb(0x2f8f3a));
    cv.Fill(Intersect(Circle({0, 0}, 38), Rect({-46, 0, 46, 46})), Rgb(0xe9f5c8));
    const Shape flesh = Intersect(Circle({0, 0}, 35), Rect({-46, 0, 46, 46}));
    cv.Fill(flesh, Radial({0, 0}, 35, {{0, Rgb(0xff5a6a)}, {1, Rgb(0xe8283e)}}));
    for (int i = 0; i < 7; ++i) {
        const float a = kPi * (0.12f + 0.76f * i / 6);
        // Seeds alternate between an outer arc at 25 and an inner arc at 16.
        const Vec p = Polar(i % 2 ? 16 : 25, a);
        // The seed ellipse is longest along y, so a turn of a - pi / 2 points it away from the
        // centre. For the middle seed, i = 3, a is pi / 2 and the turn is zero.
        cv.Fill(Moved(Ellipse({0, 0}, 1.8f, 3.2f), p, a - kPi / 2), Rgb(0x2a1a14));
    }
    cv.Fill(Rect({-44, -1, 44, 1.2f}), Rgb(0xff8a94, 0.7f));
    cv.Restore();
}

void Pineapple(Canvas& cv) {
    // The crown fans from -0.85 pi to -0.15 pi. Leaf 3 has angle -0.5 pi, straight up, and is the
    // longest. The body is painted afterwards and covers the point at (50, 52) where the leaves
    // meet.
    for (int i = 0; i < 7; ++i) {
        const float a = kPi * (-0.85f + 0.7f * i / 6);
        DrawLeaf(cv, {50, 52}, Vec{50, 52} + Polar(i == 3 ? 44 : 36, a), 6, i % 2 ? kLeafDark : kLeaf);
    }
    const Shape body = Ellipse({50, 82}, 25, 31);
    Glossy(cv, body, Rgb(0xe7a72a), 0);
    // Two sets of slanting lines, 9 apart, lean opposite ways to form the diamond pattern. The
    // range runs well past both sides, and the intersection trims the lines to the body.
    for (int i = -6; i <= 6; ++i) {
        cv.Fill(Intersect(Capsule({30 + i * 9.0f, 50}, {70 + i * 9.0f, 114}, 1.3f), body), Rgb(0x9a5e12, 0.8f));
        cv.Fill(Intersect(Capsule({70 + i * 9.0f, 50}, {30 + i * 9.0f, 114}, 1.3f), body), Rgb(0x9a5e12, 0.8f));
    }
    Seeds(cv, body, {28, 54, 72, 110}, 9, 0.9f, Rgb(0xfff0a0, 0.8f), 0);
}

void Peach(Canvas& cv) {
    const Shape body = SmoothUnion(Circle({41, 74}, 27), Circle({59, 74}, 27), 14);
    cv.Shadow(body, {1.2f, 2.2f}, 2.2f, kShadow);
    cv.Fill(body, Radial({36, 60}, 50, {{0, Rgb(0xffd08a)}, {0.5f, Rgb(0xffa070)}, {1, Rgb(0xe8485a)}}));
    cv.Stroke(body, 1.0f, Rgb(0xb8384a, 0.7f));
    // The crease starts at the stem's foot, (50, 50), and follows the join between the two lobes.
    cv.Fill(Polyline(Curve({50, 50}, {44, 74}, {52, 100}), 1.6f), Rgb(0xd0505a, 0.7f));
    cv.Fill(Moved(Ellipse({0, 0}, 6, 3.5f), {34, 60}, -0.6f), Rgb(0xffffff, 0.4f));
    DrawStem(cv, {{50, 50}, {52, 40}}, 3.5f, kStem);
    DrawLeaf(cv, {52, 43}, {76, 30}, 9, kLeaf);
    DrawLeaf(cv, {50, 43}, {32, 26}, 6, kLeafDark);
}

void Blueberries(Canvas& cv) {
    const Vec at[] = {{33, 55}, {67, 58}, {50, 88}};
    for (Vec c : at) {
        Glossy(cv, Circle(c, 18), Rgb(0x3a55b8), 0.35f);
        // The overlay is clear in the middle and palest at the rim, so it leaves the shading
        // beneath it visible.
        cv.Fill(Circle(c, 18), Radial(c, 18, {{0, Rgb(0xb8c8f0, 0.0f)}, {1, Rgb(0xb8c8f0, 0.35f)}}));
        cv.Fill(Star(c + Vec{0, -9}, 5, 2, 5), Rgb(0x1e2a5a));
    }
    DrawLeaf(cv, {50, 40}, {40, 14}, 7, kLeaf);
}

// ---- vegetables ----------------------------------------------------------------

void Carrot(Canvas& cv) {
    for (int i = 0; i < 4; ++i) DrawLeaf(cv, {50, 42}, Vec{50, 42} + Polar(30, kPi * (-0.78f + 0.18f * i)), 6, i % 2 ? kLeafDark : kLeaf);
    Path p;
    p.MoveTo({33, 42}).QuadTo({50, 34}, {67, 42}).QuadTo({62, 84}, {50, 116}).QuadTo({38, 84}, {33, 42});
    const Shape body = p.Fill();
    Glossy(cv, body, Rgb(0xf47a1e), 0.35f);
    // The marks start at x = 30, outside the root, whose left side goes no further than 33.
    // Clipping therefore makes each one begin exactly on the outline. The marks from the right sit
    // at heights in between.
    for (float y : {56.0f, 70.0f, 84.0f, 98.0f})
        cv.Fill(Intersect(Capsule({30, y}, {47, y + 2}, 1.4f), body), Rgb(0xc8540e, 0.8f));
    for (float y : {63.0f, 91.0f}) cv.Fill(Intersect(Capsule({55, y}, {70, y - 1}, 1.4f), body), Rgb(0xc8540e, 0.8f));
}

void Mushroom(Canvas& cv) {
    const Shape stem = RoundRect({38, 58, 62, 110}, 10);
    cv.Shadow(stem, {1, 2}, 2, kShadow);
    cv.Fill(stem, Linear({38, 0}, {62, 0}, {{0, Rgb(0xe8dcc0)}, {0.4f, Rgb(0xfbf6ea)}, {1, Rgb(0xcfc0a0)}}));
    // Cutting the ellipse at y = 64 gives the cap a flat underside, and the pale band painted next
    // covers the cut.
    const Shape cap = Intersect(Ellipse({50, 62}, 42, 36), Rect({0, 0, 100, 64}));
    Glossy(cv, cap, Rgb(0xd62828), 0.5f);
    cv.Fill(RoundRect({14, 60, 86, 68}, 4), Rgb(0xe9d8b8));
    for (Vec s : {Vec{34, 44}, Vec{58, 36}, Vec{72, 52}, Vec{46, 56}, Vec{22, 58}})
        cv.Fill(Ellipse(s, 5.5f, 4.5f), Rgb(0xfff8ec));
}

void Acorn(Canvas& cv) {
    const Shape nut = SmoothUnion(Ellipse({50, 80}, 22, 26), Circle({50, 104}, 4), 10);
    Glossy(cv, nut, Rgb(0xc98a3c), 0.55f);
    const Shape cap = Intersect(Ellipse({50, 58}, 29, 19), Rect({0, 0, 100, 64}));
    cv.Shadow(cap, {1, 2}, 2, kShadow);
    cv.Fill(cap, Radial({42, 46}, 34, {{0, Rgb(0x8a5a32)}, {1, Rgb(0x4e3018)}}));
    for (int i = -5; i <= 5; ++i) {
        cv.Fill(Intersect(Capsule({30 + i * 7.0f, 36}, {50 + i * 7.0f, 66}, 1.1f), cap), Rgb(0x3a2210, 0.8f));
        cv.Fill(Intersect(Capsule({70 + i * 7.0f, 36}, {50 + i * 7.0f, 66}, 1.1f), cap), Rgb(0x3a2210, 0.8f));
    }
    cv.Fill(RoundRect({21, 60, 79, 65}, 2.5f), Rgb(0x5a3a1e));
    DrawStem(cv, {{50, 40}, {52, 30}, {58, 24}}, 4, Rgb(0x5a3a1e));
    DrawLeaf(cv, {56, 30}, {82, 28}, 8, Rgb(0x7aa83a));
}

void Pumpkin(Canvas& cv) {
    DrawStem(cv, {{50, 46}, {52, 34}, {60, 26}}, 7, Rgb(0x5a7a2a));
    const Color c = Rgb(0xff9420);
    // Ribs are listed from the outside in, because each one covers part of those before it and the
    // middle one must end up in front. The dark value drops from 0.25 to 0 in the same order,
    // which makes the outer ribs recede.
    const struct { float x, rx; float dark; } ribs[] = {{24, 17, 0.25f}, {76, 17, 0.25f}, {36, 19, 0.12f}, {64, 19, 0.12f}, {50, 17, 0}};
    for (auto r : ribs) {
        const Shape rib = Ellipse({r.x, 76}, r.rx, 30);
        cv.Shadow(rib, {1, 2}, 2, Rgb(0x3a2a10, 0.2f));
        cv.Fill(rib, Radial({r.x - 5, 64}, 36, {{0, Lighter(Darker(c, r.dark), 0.25f)}, {1, Darker(c, r.dark + 0.3f)}}));
        cv.Stroke(rib, 0.9f, Darker(c, 0.45f));
    }
    cv.Fill(Moved(Ellipse({0, 0}, 3, 9), {46, 66}, 0.1f), Rgb(0xffffff, 0.3f));
    DrawLeaf(cv, {56, 40}, {82, 34}, 9, kLeaf);
}

void Eggplant(Canvas& cv) {
    const Shape body = SmoothUnion(Circle({42, 86}, 25), Circle({60, 54}, 14), 26);
    Glossy(cv, body, Rgb(0x5c2a88), 0.6f);
    cv.Fill(Moved(Star({0, 0}, 17, 7, 5), {62, 44}, 0.3f), Rgb(0x4e8a2e));
    DrawStem(cv, {{63, 42}, {68, 30}, {72, 22}}, 5, Rgb(0x4e8a2e));
}

void Chili(Canvas& cv) {
    const std::vector<Vec> spine = Curve({58, 36}, {80, 82}, {26, 112}, 24);
    Shape body = Circle(spine[0], 11);
    for (std::size_t i = 1; i < spine.size(); ++i)
        body = Union(body, Circle(spine[i], 11.0f * (1 - 0.85f * i / (spine.size() - 1))));
    Glossy(cv, body, Rgb(0xd91c1c), 0.6f);
    cv.Fill(Moved(Star({0, 0}, 13, 6, 5), {57, 33}, 0.2f), Rgb(0x3f8f2a));
    DrawStem(cv, Curve({57, 32}, {52, 18}, {40, 16}), 4.5f, Rgb(0x3f8f2a));
}

void Corn(Canvas& cv) {
    const Shape cob = Ellipse({50, 62}, 17, 42);
    cv.Shadow(cob, {1, 2}, 2, kShadow);
    cv.Fill(cob, Rgb(0xd9a414));
    for (int row = 0; row < 11; ++row)
        for (int col = -2; col <= 2; ++col) {
            // Odd rows shift by 3.3, half the column spacing. Kernels are 5.8 by 6.2 on a grid of
            // 6.6 by 7, so a gap of 0.8 lets the darker cob show between them.
            const Vec k{50 + col * 6.6f + (row % 2) * 3.3f, 27 + row * 7.0f};
            // Kernels whose centre is too near the edge are dropped whole rather than clipped,
            // which is what shapes the rows to the cob.
            if (cob.sdf(k) < -2.5f) {
                const Shape kernel = RoundRect({k.x - 2.9f, k.y - 3.1f, k.x + 2.9f, k.y + 3.1f}, 2);
                cv.Fill(kernel, Radial(k + Vec{-1, -1}, 4, {{0, Rgb(0xfff08a)}, {1, Rgb(0xf2c21e)}}));
            }
        }
    DrawLeaf(cv, {50, 116}, {18, 40}, 11, kLeaf);
    DrawLeaf(cv, {50, 116}, {84, 46}, 11, kLeafDark);
}

void Broccoli(Canvas& cv) {
    Path st;
    st.MoveTo({42, 66}).LineTo({58, 66}).LineTo({56, 112}).QuadTo({50, 116}, {44, 112}).LineTo({42, 66});
    Glossy(cv, st.Fill(), Rgb(0x9ccc5a), 0);
    const Vec heads[] = {{30, 56}, {70, 56}, {50, 36}, {34, 34}, {66, 34}, {50, 58}, {20, 44}, {80, 44}};
    for (Vec h : heads) {
        const Shape f = Circle(h, 14);
        Glossy(cv, f, Rgb(0x2f8a34), 0);
        // The seed area follows the head, and the scatter depends on absolute position, so the
        // heads do not all carry the same speckles.
        Seeds(cv, f, {h.x - 12, h.y - 12, h.x + 12, h.y + 12}, 5, 0.9f, Rgb(0x1c5e22, 0.8f));
    }
}

// ---- flowers ---------------------------------------------------------------------

void Tulip(Canvas& cv) {
    DrawStem(cv, {{50, 76}, {50, 116}}, 4.5f, kLeaf);
    DrawLeaf(cv, {50, 112}, {24, 70}, 10, kLeaf);
    DrawLeaf(cv, {50, 112}, {76, 80}, 9, kLeafDark);
    Path p;
    // The rim zigzags between three points at y 30, 24 and 30 and two dips at 44, then two curves
    // close the cup at the bottom.
    p.MoveTo({28, 30}).LineTo({40, 44}).LineTo({50, 24}).LineTo({60, 44}).LineTo({72, 30}).QuadTo({80, 74}, {50, 80}).QuadTo({20, 74}, {28, 30});
    const Shape cup = p.Fill();
    Glossy(cv, cup, Rgb(0xe8304c), 0.4f);
    cv.Fill(Polyline(Curve({40, 46}, {46, 66}, {50, 78}), 1.2f), Rgb(0x9a1028, 0.6f));
    cv.Fill(Polyline(Curve({60, 46}, {54, 66}, {50, 78}), 1.2f), Rgb(0x9a1028, 0.6f));
}

void Daisy(Canvas& cv) {
    DrawLeaf(cv, {50, 66}, {12, 104}, 9, kLeaf);
    DrawLeaf(cv, {50, 66}, {90, 108}, 9, kLeafDark);
    // Petals span 22 - 14 = 8 to 22 + 14 = 36 from the centre, so the heart of radius 12, painted
    // next, hides their inner ends.
    Petals(cv, {50, 62}, 14, 22, 14, 6.2f, Rgb(0xfcfcff), 0.1f);
    const Shape heart = Circle({50, 62}, 12);
    Glossy(cv, heart, Rgb(0xf4b400), 0.3f);
    Seeds(cv, heart, {39, 51, 61, 73}, 4, 0.7f, Rgb(0xb86e00, 0.7f));
}

void Sunflower(Canvas& cv) {
    for (int i = 0; i < 22; ++i) {
        const float a = 2 * kPi * i / 22;
        const Vec c{50, 62};
        // Odd petals are longer and brighter than even ones. All start 14 from the centre, under
        // the heart of radius 18.
        DrawLeaf(cv, c + Polar(14, a), c + Polar(i % 2 ? 42 : 38, a), 6, i % 2 ? Rgb(0xffc21a) : Rgb(0xf6a80e), false);
    }
    const Shape heart = Circle({50, 62}, 18);
    Glossy(cv, heart, Rgb(0x6b3e1a), 0.2f);
    Seeds(cv, heart, {33, 45, 67, 79}, 4.2f, 0.9f, Rgb(0x3a200c));
}

void Blossom(Canvas& cv) {
    DrawStem(cv, Curve({6, 112}, {30, 96}, {50, 64}), 5, kStem);
    Petals(cv, {50, 58}, 5, 17, 17, 12, Rgb(0xff9cc4), 0, true);
    cv.Fill(Circle({50, 58}, 8), Rgb(0xe0507e));
    for (int i = 0; i < 8; ++i) {
        const Vec tip = Vec{50, 58} + Polar(13, 2 * kPi * i / 8);
        cv.Fill(Capsule({50, 58}, tip, 1.1f), Rgb(0xc03060));
        cv.Fill(Circle(tip, 2), Rgb(0xffe07a));
    }
}

void Lavender(Canvas& cv) {
    const Color flower = Rgb(0x8a62d0);
    const struct { Vec base, top; } stems[] = {{{50, 116}, {34, 18}}, {{50, 116}, {52, 12}}, {{50, 116}, {70, 22}}};
    // The control point is the midpoint of the stalk, so each curve comes out as a straight line.
    for (auto s : stems) DrawStem(cv, Curve(s.base, Lerp(s.base, s.top, 0.5f) + Vec{0, 0}, s.top), 2.6f, Rgb(0x6a9a4a));
    for (auto s : stems)
        for (int i = 0; i < 9; ++i) {
            // Buds start at the top and step down by 5.5% of the stalk, so the ninth sits at 44%,
            // and they alternate 4 units to the left and right.
            const Vec p = Lerp(s.top, s.base, i * 0.055f);
            const Shape bud = Ellipse(p + Vec{(i % 2 ? 4.0f : -4.0f), 0}, 4.6f, 5.6f);
            cv.Fill(bud, Radial(p, 7, {{0, Lighter(flower, 0.3f)}, {1, Darker(flower, 0.2f)}}));
        }
    DrawLeaf(cv, {50, 112}, {24, 92}, 4, kLeaf);
    DrawLeaf(cv, {50, 112}, {78, 96}, 4, kLeaf);
}

void Lotus(Canvas& cv) {
    const Shape pad = Subtract(Ellipse({50, 98}, 42, 13), Polygon({{50, 98}, {92, 104}, {92, 112}}));
    cv.Shadow(pad, {1, 2}, 2, kShadow);
    cv.Fill(pad, Radial({50, 96}, 42, {{0, Rgb(0x5cb85c)}, {1, Rgb(0x2e7d32)}}));
    const Vec c{50, 88};
    // Angles are in radians from straight up, ordered from the outer pair to the centre so that
    // the upright petal is painted last and lies in front. The outer pair, beyond 0.8, is also
    // shorter and narrower.
    const float angles[] = {-0.95f, 0.95f, -0.6f, 0.6f, -0.28f, 0.28f, 0};
    for (float a : angles) {
        const Vec tip = c + Polar(std::fabs(a) > 0.8f ? 34 : 50, -kPi / 2 + a);
        const Shape petal = LeafShape(c, tip, std::fabs(a) > 0.8f ? 9 : 11);
        cv.Shadow(petal, {0.6f, 1.2f}, 1.2f, Rgb(0x3a2a10, 0.2f));
        cv.Fill(petal, Linear(c, tip, {{0, Rgb(0xfce4ec)}, {0.6f, Rgb(0xf48fb1)}, {1, Rgb(0xd81b60)}}));
        cv.Stroke(petal, 0.7f, Rgb(0xb0305a, 0.7f));
    }
}

void Pansy(Canvas& cv) {
    const Vec c{50, 60};
    const Color top = Rgb(0x4a2a9a), side = Rgb(0x7e57c2), low = Rgb(0x9c6ade);
    auto petal = [&](float angle, float dist, float rx, float ry, Color col) {
        const Shape p = Moved(Ellipse({0, -dist}, rx, ry), c, angle);
        cv.Shadow(p, {0.6f, 1.2f}, 1.4f, Rgb(0x3a2a10, 0.25f));
        // The yellow eye is part of each petal's gradient. For an upper petal the radius is 20 +
        // 20 = 40, so yellow holds to 14 and gives way to the petal colour by 18.
        cv.Fill(p, Radial(c, dist + ry, {{0, Rgb(0xffe14a)}, {0.35f, Rgb(0xffe14a)}, {0.45f, col}, {1, Lighter(col, 0.15f)}}));
        cv.Stroke(p, 0.7f, Darker(col, 0.35f));
    };
    // Paint order matters here: the upper pair lies at the back, the side pair over it and the
    // wide lower petal in front.
    petal(-0.55f, 20, 17, 20, top);
    petal(0.55f, 20, 17, 20, top);
    petal(-1.7f, 18, 14, 17, side);
    petal(1.7f, 18, 14, 17, side);
    petal(kPi, 22, 20, 20, low);
    for (float a : {-0.4f, 0.0f, 0.4f}) cv.Fill(Capsule(c, c + Polar(12, kPi / 2 + a), 1.3f), Rgb(0x2a1450));
    cv.Fill(Circle(c, 4), Rgb(0xfff3a0));
}

void Bluebells(Canvas& cv) {
    const std::vector<Vec> arch = Curve({34, 116}, {30, 20}, {86, 34}, 24);
    DrawStem(cv, arch, 3, Rgb(0x4e8a3a));
    DrawLeaf(cv, {34, 114}, {14, 70}, 6, kLeaf);
    const Color bell = Rgb(0x3d6fd8);
    // These are indexes into the flattened arch, which was made with 24 steps. Changing that count
    // moves the bells, and too few steps would put 21 out of range.
    for (int i : {9, 15, 21}) {
        const Vec at = arch[i] + Vec{0, 4};
        Path p;
        p.MoveTo(at + Vec{-7, 0}).QuadTo(at + Vec{0, -5}, at + Vec{7, 0}).QuadTo(at + Vec{9, 16}, at + Vec{13, 24})
            .QuadTo(at + Vec{0, 20}, at + Vec{-13, 24}).QuadTo(at + Vec{-9, 16}, at + Vec{-7, 0});
        DrawStem(cv, {arch[i], at}, 2, Rgb(0x4e8a3a));
        Glossy(cv, p.Fill(), bell, 0.35f);
    }
}

void Rose(Canvas& cv) {
    DrawLeaf(cv, {50, 84}, {18, 108}, 11, kLeaf);
    DrawLeaf(cv, {50, 84}, {84, 110}, 11, kLeafDark);
    const Vec c{50, 60};
    const Color red = Rgb(0xc8143c);
    Glossy(cv, Circle(c, 34), Darker(red, 0.1f), 0);
    for (int ring = 0; ring < 3; ++ring) {
        const float r = 28.0f - ring * 8;
        for (int i = 0; i < 5; ++i) {
            const float a = 2 * kPi * i / 5 + ring * 0.6f;
            // Each petal circle reaches 0.35r + 0.75r = 1.1r from the centre, so clipping it to
            // radius r gives the ring a clean round edge. The rings shrink through 28, 20 and 12,
            // each turned 0.6 radians further than the last.
            const Shape petal = Intersect(Circle(c + Polar(r * 0.35f, a), r * 0.75f), Circle(c, r));
            cv.Fill(petal, Radial(c, r, {{0, Darker(red, 0.35f)}, {1, Lighter(red, 0.12f + ring * 0.05f)}}));
            cv.Stroke(petal, 0.8f, Darker(red, 0.5f));
        }
    }
    Path spiral;
    for (int i = 0; i <= 40; ++i) {
        const float t = i / 40.0f;
        // Over t from 0 to 1 the angle covers 4 pi, two full turns, while the radius grows from 1
        // to 9.
        const Vec p = c + Polar(1 + t * 8, t * 4 * kPi);
        if (i == 0) spiral.MoveTo(p);
        else spiral.LineTo(p);
    }
    cv.Fill(spiral.Stroke(1.3f), Darker(red, 0.55f));
}

// ---- plants and leaves ---------------------------------------------------------

void Cactus(Canvas& cv) {
    Path pot;
    pot.MoveTo({28, 86}).LineTo({72, 86}).LineTo({66, 116}).LineTo({34, 116}).LineTo({28, 86});
    const Color green = Rgb(0x43a047);
    // Trunk and arms are merged into one shape so that a single shadow and gradient cover them
    // without seams. Each arm is an upright piece and a level piece sharing an elbow point.
    const Shape body = Union(Union(Capsule({50, 36}, {50, 90}, 24), Union(Capsule({28, 50}, {28, 66}, 12), Capsule({28, 66}, {44, 66}, 12))),
                             Union(Capsule({72, 44}, {72, 58}, 12), Capsule({72, 58}, {56, 58}, 12)));
    cv.Shadow(body, {1, 2}, 2, kShadow);
    cv.Fill(body, Linear({24, 0}, {82, 0}, {{0, Lighter(green, 0.2f)}, {0.5f, green}, {1, Darker(green, 0.35f)}}));
    for (float x : {43.0f, 50.0f, 57.0f}) cv.Fill(Intersect(Capsule({x, 28}, {x, 92}, 1.0f), body), Darker(green, 0.35f));
    // The spines zigzag between x 46.5 and 53.5, midway between the ribs at 43, 50 and 57.
    for (int i = 0; i < 9; ++i) cv.Fill(Circle({i % 2 ? 46.5f : 53.5f, 34.0f + i * 6}, 0.9f), Rgb(0xfff8d0));
    Petals(cv, {50, 26}, 6, 5, 5, 3.2f, Rgb(0xff5c8a));
    cv.Fill(Circle({50, 26}, 2.5f), Rgb(0xffe14a));
    // The pot comes after the plant because the trunk runs down to y = 90, below the pot's top
    // edge at 86.
    Glossy(cv, pot.Fill(), Rgb(0xc8643a), 0);
    cv.Fill(RoundRect({25, 84, 75, 92}, 2), Rgb(0xd8744a));
}

void MapleLeaf(Canvas& cv) {
    // One half of the outline, as pairs of degrees from straight up and distance from the centre.
    // The other half is mirrored from it, so the order must run from the top point down to the
    // stem.
    const float tips[][2] = {{0, 46},   {8, 27},    {17, 31},  {25, 19},  {42, 24},  {56, 44},  {64, 30},
                             {74, 33},  {84, 18},   {98, 22},  {118, 34}, {126, 22}, {142, 13}, {172, 10}};
    std::vector<Vec> pts;
    const Vec c{50, 64};
    for (int side : {1, -1}) {
        for (int k = 0; k < 14; ++k) {
            // The first side is walked from the top down and the mirrored side from the bottom up,
            // so the points go once round the leaf without crossing. On the second side k = 0
            // picks entry 13, at -172 degrees.
            const int i = side > 0 ? k : 13 - k;
            const float deg = tips[i][0] * side;
            // Subtracting 90 makes 0 degrees point up: the first entry, 46 at 0 degrees, lands at
            // (50, 18).
            pts.push_back(c + Polar(tips[i][1], (deg - 90) * kPi / 180));
        }
    }
    const Shape leaf = Polygon(pts);
    DrawStem(cv, {{50, 70}, {50, 118}}, 3, Rgb(0xa83a12));
    cv.Shadow(leaf, {1, 2}, 2, kShadow);
    cv.Fill(leaf, Radial({46, 56}, 50, {{0, Rgb(0xffb02a)}, {0.6f, Rgb(0xf06018)}, {1, Rgb(0xc8281a)}}));
    cv.Stroke(leaf, 0.9f, Rgb(0x9a2010));
    for (float deg : {0.0f, 58.0f, -58.0f, 118.0f, -118.0f})
        cv.Fill(Capsule(c, c + Polar(deg == 0 ? 40 : 32, (deg - 90) * kPi / 180), 1.2f), Rgb(0xa83010, 0.7f));
}

void Clover(Canvas& cv) {
    DrawStem(cv, Curve({50, 62}, {54, 96}, {66, 116}), 3.5f, kLeafDark);
    const Vec c{50, 58};
    for (int i = 0; i < 4; ++i) {
        const float a = kPi / 4 + i * kPi / 2;
        // The heart is built pointing along +x, with its narrow end near the origin, so turning it
        // by a fans the leaves around c. The vein below uses the same placement and stays on the
        // leaf's axis.
        const Shape heart = Union(Union(Circle(Polar(16, -0.45f), 10.5f), Circle(Polar(16, 0.45f), 10.5f)),
                                  Polygon({{1, 0}, {20, -10}, {20, 10}}));
        const Shape leaf = Moved(heart, c, a);
        cv.Shadow(leaf, {1, 1.8f}, 1.8f, kShadow);
        cv.Fill(leaf, Radial(c, 30, {{0, Rgb(0x2e8b3a)}, {1, Rgb(0x5cc85a)}}));
        cv.Stroke(leaf, 0.8f, Rgb(0x1e5e26));
        cv.Fill(Moved(Capsule({3, 0}, {18, 0}, 1.2f), c, a), Rgb(0xa8e8a0, 0.8f));
    }
}

void PineTree(Canvas& cv) {
    cv.Fill(Rect({45, 96, 55, 116}), Rgb(0x6d4a2a));
    const Color g = Rgb(0x1f6e3e);
    // Tiers run from the lowest to the highest, so each upper tier overlaps the one beneath it.
    const struct { float top, bottom, half; } tiers[] = {{50, 102, 38}, {30, 78, 30}, {10, 54, 22}};
    for (auto t : tiers) {
        // The triangle is drawn 3 units small and then grown by 3, which rounds its corners while
        // keeping the listed size. For the lowest tier the base corner is at (85, 99) and grows
        // out to x = 88 and y = 102.
        const Shape tri = Offset(Polygon({{50, t.top + 3}, {50 + t.half - 3, t.bottom - 3}, {50 - t.half + 3, t.bottom - 3}}), 3);
        cv.Shadow(tri, {1, 2}, 2, kShadow);
        cv.Fill(tri, Linear({50 - t.half, 0}, {50 + t.half, 0}, {{0, Lighter(g, 0.2f)}, {0.5f, g}, {1, Darker(g, 0.3f)}}));
    }
    for (Vec s : {Vec{40, 92}, Vec{62, 70}, Vec{44, 48}, Vec{70, 96}})
        cv.Fill(Circle(s, 3), Rgb(0xffd24a));
}

void Kiwi(Canvas& cv) {
    const Vec c{50, 62};
    Glossy(cv, Circle(c, 38), Rgb(0x8d6a3f), 0);
    cv.Fill(Circle(c, 34), Radial(c, 34, {{0, Rgb(0xd8ec9a)}, {0.45f, Rgb(0x9ccc4a)}, {1, Rgb(0x6aa82a)}}));
    cv.Fill(Ellipse(c, 9, 11), Rgb(0xf4f8e0));
    for (int i = 0; i < 18; ++i) {
        const float a = 2 * kPi * i / 18;
        // Seeds alternate between distances 15 and 17.5, and the quarter turn added to a lays
        // their long axis along the ray from the centre.
        cv.Fill(Moved(Ellipse({0, 0}, 1.3f, 2.6f), c + Polar(15 + (i % 2) * 2.5f, a), a + kPi / 2), Rgb(0x1e1a10));
    }
    for (int i = 0; i < 24; ++i) {
        const float a = 2 * kPi * i / 24;
        cv.Fill(Capsule(c + Polar(20, a), c + Polar(31, a), 0.7f), Rgb(0xeaf6c0, 0.5f));
    }
}

void Avocado(Canvas& cv) {
    const Shape body = SmoothUnion(Circle({50, 84}, 29), Circle({50, 46}, 18), 24);
    cv.Shadow(body, {1.2f, 2.2f}, 2.2f, kShadow);
    cv.Fill(body, Rgb(0x3b5e23));
    // A negative offset shrinks the outline evenly, so the dark skin shows as a band 4 wide all
    // round, including at the neck.
    const Shape flesh = Offset(body, -4);
    cv.Fill(flesh, Radial({50, 80}, 44, {{0, Rgb(0xf0f2a0)}, {0.6f, Rgb(0xc8dc6a)}, {1, Rgb(0x8ab83a)}}));
    Glossy(cv, Circle({50, 84}, 15), Rgb(0x8d5524), 0.55f);
}

void Sprout(Canvas& cv) {
    // The mound is an ellipse cut flat at y = 114. Its top is at 90, so the stem, starting at 96,
    // is rooted within it.
    const Shape soil = Intersect(Ellipse({50, 112}, 38, 22), Rect({0, 0, 100, 114}));
    cv.Shadow(soil, {1, 2}, 2, kShadow);
    cv.Fill(soil, Radial({44, 96}, 40, {{0, Rgb(0x9a6a3a)}, {1, Rgb(0x5a3a1e)}}));
    Seeds(cv, soil, {16, 94, 84, 112}, 6, 0.9f, Rgb(0x3a2410, 0.7f));
    DrawStem(cv, Curve({50, 96}, {46, 70}, {52, 50}), 5, Rgb(0x6ab04a));
    DrawLeaf(cv, {52, 52}, {16, 28}, 14, Rgb(0x7cd14f));
    DrawLeaf(cv, {52, 52}, {86, 20}, 15, Rgb(0x5cb83a));
}

// Position is the only link between a painter and its name: entry i must draw the plant that
// TabPlantMats[i] names. The order differs from that of the functions above, with Rose last. An
// entry left out would leave an empty function at the end, which throws when called.
const std::function<void(Canvas&)> kPlants[36] = {
    Apple,    Cherries, Strawberry, Lemon,    Orange,    Pear,      Grapes,    Banana,   Watermelon,
    Pineapple, Peach,   Blueberries, Carrot,  Mushroom,  Acorn,     Pumpkin,   Eggplant, Chili,
    Corn,     Broccoli, Tulip,      Daisy,    Sunflower, Blossom,   Lavender,  Lotus,    Pansy,
    Bluebells, Cactus,  MapleLeaf,  Clover,   PineTree,  Kiwi,      Avocado,   Sprout,   Rose,
};

}  // namespace

void AddPlantFaces(Catalog& c) {
    // The loop is bounded by the name table, so that table must not hold more names than kPlants
    // has painters.
    for (std::size_t i = 0; i < std::size(TabPlantMats); ++i)
        c.Picture(std::string(FaceFolder::Plant) + TabPlantMats[i], [i] {
            // Each run starts from its own new ground image, so nothing painted for one face
            // carries over to another. The index is captured by value, so the painter stays valid
            // after the loop has moved on.
            Image face = FaceGround();
            Canvas cv = FaceCanvas(face);
            kPlants[i](cv);
            return face;
        });
}

}  // namespace twinpath::artgen
