/*
 * Paints the board's pictures in code, from ivory cube surfaces and cell frames to markers,
 * particles and the match line, and hands their painters to the catalog under fixed names.
 * Face-sized pictures go through FaceCanvas, which maps design units to pixels, while the smaller
 * ones draw straight in pixels. Fills are layered, so a later call covers an earlier one and the
 * order within a painter matters. The painters keep no state between calls.
 */
#include "assets/TileArt.h"

#include <cmath>

#include "assets/Catalog.h"
#include "assets/Text.h"

namespace twinpath::artgen {

// The extern declarations in the header give both colours external linkage; without them a const
// at namespace scope would be private to this file.
const Color kIvory = Rgb(0xf8f1de);
const Color kIvoryShade = Rgb(0xe2d5b4);

// One factor serves both axes because 128 / 100 and 160 / 125 are both 1.28. Changing a single
// face dimension would break that match.
Canvas FaceCanvas(Image& img) {
    Canvas cv(img);
    cv.Scale(kFaceWidth / kFaceUnitsW);
    return cv;
}

Image FaceGround() {
    Image img(kFaceWidth, kFaceHeight);
    Canvas cv = FaceCanvas(img);
    const Box all{0, 0, kFaceUnitsW, kFaceUnitsH};
    // The face meets the cube's rounded edge, so it darkens slightly towards
    // its border and carries a soft highlight up and to the left.
    cv.Fill(Rect(all), Linear({0, 0}, {kFaceUnitsW * 0.4f, kFaceUnitsH}, {{0, Rgb(0xfcf8ec)}, {1, Rgb(0xf1e7cc)}}));
    // Both rims go on before the bevel, so that it shades them together with the ground.
    cv.Fill(Outline(RoundRect(Grow(all, -1.5f), 9), 3.5f), WithAlpha(kIvoryShade, 0.55f));
    cv.Fill(Outline(RoundRect(Grow(all, -4.5f), 7), 1.2f), WithAlpha(Rgb(0xd9c9a2), 0.45f));
    cv.Bevel(RoundRect(Grow(all, -1.0f), 9), 5, 0.35f, 0.18f);
    return img;
}

// Works in pixels, not design units: on a 128 x 160 face the text lands at (111, 141), near the
// lower right corner.
void CornerNumber(Image& img, int number, Color color) {
    TextStyle st;
    st.font = Font::Serif;
    st.size = 24;
    st.fill = Solid(color);
    DrawText(img, std::to_string(number), {kFaceWidth - 17.0f, kFaceHeight - 19.0f}, st);
}

namespace {

Image CubeSide() {
    // Long strip seen on the four sides of a cube: ivory, lit in the middle
    // and rounding off darker at both edges.
    Image img(128, 128);
    Canvas cv(img);
    // The middle stop repeats the value of kIvory, so the two have to change together to stay
    // matched.
    cv.Fill(Rect({0, 0, 128, 128}), Linear({0, 0}, {0, 128}, {{0, Rgb(0xcdbd97)}, {0.18f, Rgb(0xf0e6cb)},
                                                               {0.5f, Rgb(0xf8f1de)}, {0.82f, Rgb(0xebdfc1)},
                                                               {1, Rgb(0xc2b08a)}}));
    return img;
}

Image CubeBack() {
    // The back shows on wall cubes; a carved panel keeps it apart from a face.
    Image img(kFaceWidth, kFaceHeight);
    Canvas cv = FaceCanvas(img);
    const Box all{0, 0, kFaceUnitsW, kFaceUnitsH};
    cv.Fill(Rect(all), Linear({0, 0}, {30, kFaceUnitsH}, {{0, Rgb(0xe9dcbb)}, {1, Rgb(0xd8c79f)}}));
    const Shape panel = RoundRect(Grow(all, -10), 8);
    cv.Fill(panel, Linear({0, 10}, {0, 115}, {{0, Rgb(0xcdb98c)}, {1, Rgb(0xbda77a)}}));
    // The two weights lean the opposite way from those of the outer bevel below, which makes the
    // panel look sunken and the cube raised.
    cv.Bevel(panel, 4, 0.1f, 0.35f);
    // Two sets of diagonals, 12 units apart, cross into a lattice. Each runs 105 units across and
    // 105 down, the panel's height, so it lies at 45 degrees. The count starts below zero because
    // strokes must also enter from the side: i = -6 gives x = -72 and a stroke that ends at (33,
    // 115). Intersecting with the inset panel trims whatever sticks out.
    for (int i = -6; i < 12; ++i) {
        const float x = i * 12.0f;
        cv.Fill(Intersect(Capsule({x, 10}, {x + 105, 115}, 1.4f), Offset(panel, -4)), WithAlpha(Rgb(0xa88f60), 0.5f));
        cv.Fill(Intersect(Capsule({x + 105, 10}, {x, 115}, 1.4f), Offset(panel, -4)), WithAlpha(Rgb(0xa88f60), 0.5f));
    }
    cv.Fill(Outline(RoundRect(Grow(all, -1.5f), 9), 3.5f), WithAlpha(Rgb(0xb8a47a), 0.6f));
    cv.Bevel(RoundRect(Grow(all, -1.0f), 9), 5, 0.35f, 0.2f);
    return img;
}

Image CellFrame(Color line, Color fill, float lineWidth) {
    Image img(kFaceWidth, kFaceHeight);
    Canvas cv = FaceCanvas(img);
    const Shape r = RoundRect({3, 3, kFaceUnitsW - 3, kFaceUnitsH - 3}, 10);
    cv.Fill(r, fill);
    // The path moves in by half the line width, so a line centred on it stays within the filled
    // shape.
    cv.Fill(Outline(Offset(r, -lineWidth / 2), lineWidth), line);
    return img;
}

Image Marker(Color glow, Color fill) {
    Image img(kFaceWidth, kFaceHeight);
    Canvas cv = FaceCanvas(img);
    const Shape r = RoundRect({4, 4, kFaceUnitsW - 4, kFaceUnitsH - 4}, 10);
    // The middle gets 0.6 of the edge's alpha, for example 0.228 against 0.38, so the face under
    // the marker stays readable.
    cv.Fill(r, Radial({50, 62}, 80, {{0, WithAlpha(fill, fill.a * 0.6f)}, {1, fill}}));
    cv.Shadow(Outline(Offset(r, -3), 6), {0, 0}, 5 / cv.scale(), glow);
    cv.Fill(Outline(Offset(r, -2.5f), 3.2f), Lighter(glow, 0.35f));
    return img;
}

// The keyboard's cursor: a deep blue frame with a light core and corner
// brackets, so that it reads on ivory faces and beside the pick's gold.
Image CursorMarker() {
    Image img(kFaceWidth, kFaceHeight);
    Canvas cv = FaceCanvas(img);
    const Shape r = RoundRect({4, 4, kFaceUnitsW - 4, kFaceUnitsH - 4}, 10);
    cv.Fill(r, Rgb(0xd8f2ff, 0.12f));
    cv.Shadow(Outline(Offset(r, -4), 8), {0, 0}, 5 / cv.scale(), Rgb(0x1a78e0));
    cv.Fill(Outline(Offset(r, -4), 6), Rgb(0x1660c8));
    // Shares its path with the opaque blue line and must follow it, or it would be hidden.
    cv.Fill(Outline(Offset(r, -4), 2.2f), Rgb(0xcfeaff));
    return img;
}

Image Spark() {
    Image img(64, 64);
    Canvas cv(img);
    cv.Fill(Circle({32, 32}, 31), Radial({32, 32}, 31, {{0, Rgb(0xffffff)}, {0.25f, Rgb(0xffffff, 0.85f)},
                                                        {0.6f, Rgb(0xffffff, 0.25f)}, {1, Rgb(0xffffff, 0)}}));
    return img;
}

Image Twinkle() {
    Image img(64, 64);
    Canvas cv(img);
    cv.Fill(Circle({32, 32}, 20), Radial({32, 32}, 20, {{0, Rgb(0xffffff, 0.7f)}, {1, Rgb(0xffffff, 0)}}));
    cv.Fill(Star({32, 32}, 31, 5, 4), Rgb(0xffffff, 0.95f));
    // Turned by 45 degrees, so the short points fall between the long ones.
    cv.Fill(Star({32, 32}, 18, 4, 4, kPi / 4), Rgb(0xffffff, 0.7f));
    return img;
}

Image Confetti() {
    Image img(32, 32);
    Canvas cv(img);
    cv.Fill(RoundRect({4, 9, 28, 23}, 3), Rgb(0xffffff));
    cv.Fill(RoundRect({4, 9, 28, 14}, 3), Rgb(0xffffff, 0.6f));
    return img;
}

Image PathLine() {
    // Cross-section of the match-path line: a bright core with a soft glow,
    // stretched along the line by the renderer.
    Image img(16, 64);
    Canvas cv(img);
    // Colour varies only from top to bottom, so stretching sideways leaves the profile intact. The
    // core spans 0.42 to 0.58 of 64 pixels, about 10 rows, and both edges reach zero alpha.
    cv.Fill(Rect({0, 0, 16, 64}), Linear({0, 0}, {0, 64}, {{0, Rgb(0xfff3b0, 0)}, {0.3f, Rgb(0xffd35a, 0.55f)},
                                                           {0.42f, Rgb(0xfffbe8)}, {0.58f, Rgb(0xfffbe8)},
                                                           {0.7f, Rgb(0xffd35a, 0.55f)}, {1, Rgb(0xfff3b0, 0)}}));
    return img;
}

}  // namespace

void AddBoardArt(Catalog& c) {
    // Plain painters are passed as functions; the lambdas fix the colours of the painters that
    // take arguments. The names mix the spellings Mjbox and MjBox, so copy them exactly.
    c.Picture("Genal/MjboxSide", CubeSide);
    c.Picture("Genal/MjboxBack", CubeBack);
    c.Picture("Genal/MjboxFace", FaceGround);
    c.Picture("Genal/MjboxFrame1", [] { return CellFrame(Rgb(0xffffff, 0.55f), Rgb(0x000000, 0.12f), 2.2f); });
    c.Picture("Genal/MjboxFrame", [] { return CellFrame(Rgb(0xf3cd6a, 0.85f), Rgb(0x2a1a05, 0.22f), 2.6f); });
    c.Picture("Genal/MjBoxMask", [] { return Marker(Rgb(0xffb31a), Rgb(0xffd84d, 0.38f)); });
    c.Picture("Genal/MjBoxHint", [] { return Marker(Rgb(0x22e0c8), Rgb(0x7dfbe8, 0.30f)); });
    c.Picture("Genal/MjBoxCursor", CursorMarker);
    c.Picture("Genal/PathLine", PathLine);
    c.Picture("MyParticles/spark", Spark);
    c.Picture("MyParticles/twinkle", Twinkle);
    c.Picture("MyParticles/confetti", Confetti);
}

}  // namespace twinpath::artgen
