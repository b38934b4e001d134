// The screen region a frame changes, from the UI triangles of the frame on
// screen and of the new one.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <tuple>
#include <string>
#include <vector>

#include "render/RedrawRegion.h"

namespace twinpath {
namespace {

using Corners = std::vector<DrawnCorner>;

// Two triangles covering x0..x1, y0..y1 in pixels.
Corners Quad(unsigned texture, float x0, float y0, float x1, float y1, float alpha = 1) {
    const DrawnCorner c[4] = {{texture, x0, y0, 0, 0, 0, 1, 1, 1, alpha},
                              {texture, x1, y0, 0, 1, 0, 1, 1, 1, alpha},
                              {texture, x1, y1, 0, 1, 1, 1, 1, 1, alpha},
                              {texture, x0, y1, 0, 0, 1, 1, 1, 1, alpha}};
    return {c[0], c[1], c[2], c[2], c[3], c[0]};
}

Corners Join(std::initializer_list<Corners> parts) {
    Corners out;
    for (const Corners& p : parts) out.insert(out.end(), p.begin(), p.end());
    return out;
}

// A HUD: a wide bar behind, a label of three glyphs, a button after it.
const Corners kBar = Quad(1, 0, 900, 540, 960);
const Corners kGlyph1 = Quad(2, 200, 920, 220, 950);
const Corners kGlyph2 = Quad(2, 220, 920, 240, 950);
const Corners kGlyph3 = Quad(2, 240, 920, 260, 950);
const Corners kButton = Quad(3, 400, 20, 500, 80);

TEST(RedrawRegion, CoversWhatChangedAndOnlyThat) {
    const Corners hud = Join({kBar, kGlyph1, kGlyph2, kGlyph3, kButton});
    struct Case {
        std::string what;
        Corners now;
        ScreenRegion expected;
    };
    const Case cases[] = {
        {"nothing changed", hud, {}},
        {"one glyph fades", Join({kBar, kGlyph1, Quad(2, 220, 920, 240, 950, 0.5f), kGlyph3, kButton}),
         {219, 919, 22, 32}},
        {"one glyph shows another picture", Join({kBar, kGlyph1, Quad(9, 220, 920, 240, 950), kGlyph3, kButton}),
         {219, 919, 22, 32}},
        {"a glyph more at the end of the label",
         Join({kBar, kGlyph1, kGlyph2, kGlyph3, Quad(2, 260, 920, 280, 950), kButton}), {259, 919, 22, 32}},
        // "9:59" becomes "10:00": a glyph more, and the centred label moves.
        {"a glyph more moves a centred label",
         Join({kBar, Quad(2, 190, 920, 210, 950), Quad(2, 210, 920, 230, 950), Quad(2, 230, 920, 250, 950),
               Quad(2, 250, 920, 270, 950), kButton}),
         {189, 919, 82, 32}},
        {"a glyph less", Join({kBar, kGlyph1, kGlyph2, kButton}), {239, 919, 22, 32}},
        {"the last picture moves", Join({kBar, kGlyph1, kGlyph2, kGlyph3, Quad(3, 400, 30, 500, 90)}),
         {399, 19, 102, 72}},
        {"a label leaves the screen", Join({kBar, kGlyph1, kGlyph2, kGlyph3, Quad(3, 600, 20, 700, 80)}),
         {399, 19, 141, 62}},
    };
    for (const Case& c : cases) EXPECT_EQ(ChangedRegion(hud, c.now, 540, 960), c.expected) << c.what;
}

TEST(RedrawRegion, EmptyWhereNothingChangesOnScreen) {
    // Moves wholly beyond the edges change no pixel.
    const Corners before = Join({kBar, Quad(3, 600, 20, 700, 80)});
    const Corners after = Join({kBar, Quad(3, 650, -200, 750, -100)});
    EXPECT_TRUE(ChangedRegion(before, after, 540, 960).empty());
    EXPECT_TRUE(ChangedRegion({}, {}, 540, 960).empty());
}

TEST(RedrawRegion, FromNothingOrWithABrokenCornerCoversAllItMust) {
    const Corners hud = Join({kBar, kGlyph1});
    EXPECT_EQ(ChangedRegion({}, hud, 540, 960), (ScreenRegion{0, 899, 540, 61}));
    EXPECT_EQ(ChangedRegion(hud, {}, 540, 960), (ScreenRegion{0, 899, 540, 61}));
    Corners broken = hud;
    broken[7].x = std::nanf("");
    EXPECT_EQ(ChangedRegion(hud, broken, 540, 960), (ScreenRegion{0, 0, 540, 960}));
}

// Rectangles far apart stay apart; one inside another, or past the most
// kept, merge where the box round them wastes least.
TEST(RedrawRegion, AFewRectanglesKeepFarApartChangesApart) {
    struct Case {
        std::string what;
        std::vector<ScreenRegion> added;
        std::vector<ScreenRegion> expected;  // in any order
    };
    const ScreenRegion topLeft{10, 900, 40, 40}, bottomRight{480, 10, 40, 40};
    const Case cases[] = {
        {"two far apart", {topLeft, bottomRight}, {topLeft, bottomRight}},
        {"one inside the other", {topLeft, {20, 910, 10, 10}, bottomRight}, {topLeft, bottomRight}},
        {"nothing", {{5, 5, 0, 10}}, {}},
        {"a fifth merges with its nearest",
         {topLeft, bottomRight, {10, 10, 40, 40}, {480, 900, 40, 40}, {60, 900, 40, 40}},
         {{10, 900, 90, 40}, bottomRight, {10, 10, 40, 40}, {480, 900, 40, 40}}},
    };
    for (const Case& c : cases) {
        RedrawRegions regions;
        for (const ScreenRegion& r : c.added) regions.Add(r);
        std::vector<ScreenRegion> got(regions.begin(), regions.end());
        const auto order = [](const ScreenRegion& a, const ScreenRegion& b) {
            return std::tie(a.x, a.y, a.width, a.height) < std::tie(b.x, b.y, b.width, b.height);
        };
        std::vector<ScreenRegion> expected = c.expected;
        std::sort(got.begin(), got.end(), order);
        std::sort(expected.begin(), expected.end(), order);
        EXPECT_EQ(got, expected) << c.what;
    }
}

// A box through a transform to pixels: rounded outwards with a margin,
// clipped to the screen, and unplaceable once a corner reaches the camera.
TEST(RedrawRegion, ABoxLandsOnTheScreenOrCannotBePlaced) {
    // Clip space x, y in -1..1 over a 100 x 200 screen.
    const Mat4 flat(1);
    ProjectedBox box(flat, 100, 200);
    box.AddBox(Vec3(-0.105f, 0.5f, 0), Vec3(0.125f, 0.625f, 0));
    ASSERT_TRUE(box.Fits());
    EXPECT_EQ(box.Region(), (ScreenRegion{42, 148, 17, 17}));
    ProjectedBox off(flat, 100, 200);
    off.AddBox(Vec3(1.5f, 0, 0), Vec3(2, 1, 0));
    EXPECT_TRUE(off.Fits());
    EXPECT_TRUE(off.Region().empty());
    // A perspective whose w is the depth: a corner at or behind the eye.
    Mat4 perspective(1);
    perspective[2][3] = 1;
    perspective[3][3] = 0;
    for (const float nearZ : {0.0f, -0.5f}) {
        ProjectedBox behind(perspective, 100, 200);
        behind.AddBox(Vec3(-0.1f, -0.1f, nearZ), Vec3(0.1f, 0.1f, 2));
        EXPECT_FALSE(behind.Fits()) << nearZ;
    }
}

}  // namespace
}  // namespace twinpath
