// The baked glyph atlas without any GL: what a small bake's metrics give
// back, the glyphs placed as the desktop's atlas places them, sizes and
// codepoints that were not baked, the bake a screen picks, and metrics that
// are cut short or out of place.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/Log.h"
#include "render/BakedGlyphs.h"

namespace twinpath {
namespace {

// Two sizes of 'A' (one weight), a space, and one ideograph in a band of
// its own; baked for a 1080 x 1920 screen.
GlyphBake SmallBake(int screenHeight = 1920) {
    // The encoder and the atlas both work from this struct, so the tests compare their answers
    // with the plain numbers set here.
    GlyphBake bake;
    // Keeps the width at 9:16 of the height, so 1920 gives 1080 and 1280 gives 720.
    bake.screenWidth = screenHeight * 9 / 16;
    bake.screenHeight = screenHeight;
    bake.bandWidth = 2048;
    bake.bands = {{"small-40b-latin.png", 60}, {"small-40b-more.png", 60}, {"small-80b-latin.png", 100}};
    // Ascent, then line height, both in raster pixels of that baked size.
    bake.sizes[40] = {37, 47};
    bake.sizes[80] = {74, 93};
    // In order: advance, width, height, top above the baseline, band, and x and y within that
    // band. This 'A' is 47 tall with its top at 37, so it reaches 10 pixels below the baseline.
    bake.glyphs[BakeKey('A', 40, true)] = {28, 27, 47, 37, 0, 1, 1};
    // A space has an advance but no picture, so it must move the pen without taking room in the
    // atlas.
    bake.glyphs[BakeKey(' ', 40, true)] = {13, 0, 0, 0, 0, 0, 0};
    bake.glyphs[BakeKey(0x4E2D, 40, true)] = {40, 38, 50, 40, 1, 1, 1};
    bake.glyphs[BakeKey('A', 80, true)] = {56, 54, 93, 74, 2, 1, 1};
    return bake;
}

// Counts the log lines that contain the fragment. A line counts once however often the fragment
// occurs in it, and its level is not looked at.
int Warnings(const Log& log, const std::string& fragment) {
    int n = 0;
    for (const std::string& line : log.Lines()) n += line.find(fragment) != std::string::npos;
    return n;
}

class BakedGlyphsTest : public ::testing::Test {
protected:
    // Quiet must still keep the lines, because the tests count them through Lines().
    void SetUp() override { log.SetQuiet(true); }
    Log log;
};

TEST_F(BakedGlyphsTest, AnswersAsTheBakeSaysAndPlacesGlyphsAsTheDesktopsAtlas) {
    BakedGlyphAtlas atlas(log);
    ASSERT_TRUE(atlas.AddBake("small", EncodeGlyphBake(SmallBake())));
    ASSERT_TRUE(atlas.ok());
    atlas.SetScreen(1080, 1920);
    atlas.SetScale(2.0f);  // 20 reference pixels are 40 raster pixels
    EXPECT_FLOAT_EQ(atlas.Ascent(20), 37 / 2.0f);
    EXPECT_FLOAT_EQ(atlas.LineHeight(20), 47 / 2.0f);

    const GlyphBox a = atlas.Glyph('A', 20, true);
    EXPECT_FLOAT_EQ(a.advance, 14);
    // Boxes are measured from the baseline with y upwards. The bottom is 37 - 47 = -10 raster
    // pixels, which is -5 reference pixels at scale 2.
    EXPECT_EQ(a.min, Vec2(0, (37 - 47) / 2.0f));
    EXPECT_EQ(a.max, Vec2(27 / 2.0f, 37 / 2.0f));
    // The first glyph goes to (1, 1) of an atlas 2048 wide and 256 tall.
    EXPECT_EQ(a.uvMin, Vec2(1.0f / 2048, 1.0f / 256));
    // The far corner is the position plus the unscaled raster size: 1 + 27 = 28 across and 1 + 47
    // = 48 down.
    EXPECT_EQ(a.uvMax, Vec2(28.0f / 2048, 48.0f / 256));
    const GlyphBox space = atlas.Glyph(' ', 20, true);
    EXPECT_FLOAT_EQ(space.advance, 6.5f);
    EXPECT_EQ(space.min, space.max) << "a space shows nothing";
    const GlyphBox zhong = atlas.Glyph(0x4E2D, 20, true);
    // 1 + 27 + 1 = 29, on the same row as the first glyph.
    EXPECT_EQ(zhong.uvMin, Vec2(29.0f / 2048, 1.0f / 256)) << "placed after the first, one clear pixel between";

    // What the platform copies: each placed glyph once, from its band.
    const std::vector<BakedGlyphAtlas::Pending> pending = atlas.TakePending();
    // Three glyphs were looked up, but the space has no picture to copy.
    ASSERT_EQ(pending.size(), 2u);
    EXPECT_EQ(pending[0].band, 0);
    // Here x is the place in the atlas, not in the band: the ideograph sits at 1 in its band and
    // is reported at 29 below.
    EXPECT_EQ(pending[0].x, 1);
    EXPECT_EQ(pending[1].band, 1);
    EXPECT_EQ(pending[1].x, 29);
    EXPECT_EQ(pending[1].width, 38);
    atlas.Glyph('A', 20, true);
    EXPECT_TRUE(atlas.TakePending().empty()) << "a glyph placed is not placed again";
    EXPECT_EQ(Warnings(log, "glyph"), 0);
}

TEST_F(BakedGlyphsTest, ASizeNotBakedIsDrawnFromTheNearestSizeScaled) {
    BakedGlyphAtlas atlas(log);
    ASSERT_TRUE(atlas.AddBake("small", EncodeGlyphBake(SmallBake())));
    atlas.SetScale(1.0f);
    // 70 pixels: nearer 80 than 40.
    const GlyphBox a = atlas.Glyph('A', 70, true);
    // Metrics shrink by the asked size over the baked one, 0.875 here, so the advance of 56
    // becomes 49.
    const float k = 70.0f / 80.0f;
    EXPECT_FLOAT_EQ(a.advance, 56 * k);
    EXPECT_FLOAT_EQ(a.max.x, 54 * k);
    EXPECT_FLOAT_EQ(a.max.y, 74 * k);
    EXPECT_FLOAT_EQ(a.uvMax.x - a.uvMin.x, 54.0f / 2048) << "the picture of the size baked";
    EXPECT_FLOAT_EQ(atlas.Ascent(70), 74 * k);
    // 50 pixels: nearer 40; the ideograph only has 40.
    EXPECT_FLOAT_EQ(atlas.Glyph('A', 50, true).advance, 28 * 50.0f / 40.0f);
    // The nearest size is sought among those baked for this codepoint. 80 would be closer to 90,
    // but the ideograph has only 40, so its advance grows 2.25 times to 90.
    EXPECT_FLOAT_EQ(atlas.Glyph(0x4E2D, 90, true).advance, 40 * 90.0f / 40.0f);
}

TEST_F(BakedGlyphsTest, ACodepointNotBakedShowsNothingAndIsSaidOnce) {
    BakedGlyphAtlas atlas(log);
    ASSERT_TRUE(atlas.AddBake("small", EncodeGlyphBake(SmallBake())));
    atlas.SetScale(1.0f);
    // Asking repeatedly shows that the warning is kept to one per codepoint, while the empty box
    // comes back every time.
    for (int i = 0; i < 3; ++i) {
        const GlyphBox box = atlas.Glyph(0x263A, 40, true);
        EXPECT_EQ(box.advance, 0);
        EXPECT_EQ(box.min, box.max);
        // The other weight was not baked either.
        EXPECT_EQ(atlas.Glyph('A', 40, false).advance, 0);
    }
    EXPECT_EQ(Warnings(log, "U+263A"), 1);
    EXPECT_EQ(Warnings(log, "U+0041"), 1);
    EXPECT_TRUE(atlas.TakePending().empty());
}

TEST_F(BakedGlyphsTest, TheScreenPicksTheNearestBake) {
    BakedGlyphAtlas atlas(log);
    GlyphBake small = SmallBake(1280);
    small.glyphs[BakeKey('A', 40, true)].advance = 99;  // tells the bakes apart
    ASSERT_TRUE(atlas.AddBake("1080", EncodeGlyphBake(SmallBake(1920))));
    ASSERT_TRUE(atlas.AddBake("720", EncodeGlyphBake(small)));
    atlas.SetScale(1.0f);
    atlas.SetScreen(1080, 1920);
    EXPECT_EQ(atlas.Glyph('A', 40, true).advance, 28);
    // Read after the first lookup, so that the change checked below can come only from switching
    // bakes.
    const long generation = atlas.generation();
    atlas.SetScreen(600, 1100);
    EXPECT_NE(atlas.generation(), generation) << "glyphs placed for the other bake moved";
    EXPECT_EQ(atlas.Glyph('A', 40, true).advance, 99);
    // No bake matches this screen exactly. 2560 is 640 away from 1920 and 1280 away from 1280, so
    // the larger bake is taken again.
    atlas.SetScreen(1440, 2560);
    EXPECT_EQ(atlas.Glyph('A', 40, true).advance, 28);
}

TEST_F(BakedGlyphsTest, TheAtlasGrowsAndStartsOverAsTheDesktopsDoes) {
    // One tall glyph per size, so that every new size needs a new row.
    GlyphBake bake = SmallBake();
    bake.bands = {{"tall.png", 200}};
    bake.glyphs.clear();
    // At 1500 wide, two glyphs cannot share a row of 2048. Each row takes 190 pixels and one clear
    // pixel.
    for (int px = 10; px < 60; ++px) bake.glyphs[BakeKey('I', px, false)] = {10, 1500, 190, 150, 0, 1, 1};
    BakedGlyphAtlas atlas(log);
    ASSERT_TRUE(atlas.AddBake("tall", EncodeGlyphBake(bake)));
    atlas.SetScale(1.0f);
    long generation = atlas.generation();
    atlas.Glyph('I', 10, false);
    EXPECT_EQ(atlas.height(), 256);
    atlas.Glyph('I', 11, false);
    // The second row starts at 1 + 191 = 192 and ends at 382, past the 256 the atlas began with.
    EXPECT_EQ(atlas.height(), 512);
    EXPECT_GT(atlas.generation(), generation);
    // Brings the rows to ten, the last ending at 1 + 9 * 191 + 190 = 1910. An eleventh would end
    // at 2101, beyond 2048.
    for (int px = 12; px < 20; ++px) atlas.Glyph('I', px, false);
    EXPECT_EQ(atlas.height(), 2048);
    EXPECT_EQ(atlas.restarts(), 0) << "ten rows of 191 fit in 2048";
    // Drains the first ten glyphs, so that the count below covers just what is placed after the
    // restart.
    atlas.TakePending();
    generation = atlas.generation();
    const GlyphBox eleventh = atlas.Glyph('I', 20, false);
    EXPECT_EQ(atlas.restarts(), 1);
    EXPECT_GT(atlas.generation(), generation);
    EXPECT_EQ(eleventh.uvMin, Vec2(1.0f / 2048, 1.0f / 2048)) << "the first glyph of the atlas started over";
    atlas.Glyph('I', 10, false);
    const std::vector<BakedGlyphAtlas::Pending> pending = atlas.TakePending();
    ASSERT_EQ(pending.size(), 2u) << "the glyph that started it over, then one let go of, placed again";
    // The second row of the emptied atlas, which kept its height of 2048.
    EXPECT_EQ(pending[1].y, 1 + 191);
}

TEST_F(BakedGlyphsTest, DamagedMetricsGiveOneLineAndNoText) {
    const std::vector<std::uint8_t> good = EncodeGlyphBake(SmallBake());
    GlyphBake check;
    std::string error;
    // The undamaged bytes must decode first, or the refusals below would prove nothing.
    ASSERT_TRUE(DecodeGlyphBake(good, check, error)) << error;
    EXPECT_EQ(check.glyphs.size(), SmallBake().glyphs.size());

    std::vector<std::vector<std::uint8_t>> damaged;
    // Cut short anywhere.
    for (std::size_t n = 0; n < good.size(); ++n) damaged.emplace_back(good.begin(), good.begin() + n);
    // One byte too many.
    damaged.push_back(good);
    damaged.back().push_back(0);
    // Out of place, field by field.
    auto with = [](void (*change)(GlyphBake&)) {
        // Starts from a fresh good bake each time, so every case has a single fault. The encoder
        // writes the values as they are and leaves the refusal to AddBake.
        GlyphBake b = SmallBake();
        change(b);
        return EncodeGlyphBake(b);
    };
    damaged.push_back(with([](GlyphBake& b) { b.screenHeight = 0; }));
    damaged.push_back(with([](GlyphBake& b) { b.bandWidth = 0; }));
    // A band's file has to be a bare name: a path that climbs out, a subdirectory and an empty
    // name are each refused.
    damaged.push_back(with([](GlyphBake& b) { b.bands[0].file = "../../etc/passwd"; }));
    damaged.push_back(with([](GlyphBake& b) { b.bands[0].file = "sub/band.png"; }));
    damaged.push_back(with([](GlyphBake& b) { b.bands[0].file = ""; }));
    damaged.push_back(with([](GlyphBake& b) { b.bands[1].height = 0; }));
    damaged.push_back(with([](GlyphBake& b) { b.glyphs[BakeKey('A', 40, true)].band = 7; }));
    // 2030 + 27 = 2057 runs past the band's width of 2048. The next case leaves at the bottom,
    // with 20 + 47 = 67 in a band 60 high.
    damaged.push_back(with([](GlyphBake& b) { b.glyphs[BakeKey('A', 40, true)].x = 2030; }));
    damaged.push_back(with([](GlyphBake& b) { b.glyphs[BakeKey('A', 40, true)].y = 20; }));
    damaged.push_back(with([](GlyphBake& b) { b.glyphs[BakeKey('A', 80, true)].height = 101; }));
    // Metrics are scaled by dividing by the baked size, so a size of 0 cannot be used.
    damaged.push_back(with([](GlyphBake& b) { b.sizes[0] = {1, 1}; }));
    std::vector<std::uint8_t> badMagic = good;
    badMagic[0] = 'X';
    damaged.push_back(badMagic);
    // A glyph count far beyond the bytes there.
    std::vector<std::uint8_t> counted = EncodeGlyphBake(SmallBake());
    // The glyph records come last at 21 bytes each, 84 for the four here, so the byte just before
    // them belongs to their count.
    const std::size_t glyphBytes = 21 * SmallBake().glyphs.size();
    counted[counted.size() - glyphBytes - 1] = 0x7f;
    damaged.push_back(counted);

    for (std::size_t i = 0; i < damaged.size(); ++i) {
        // A log of its own for each case keeps the count of one line from adding up across cases.
        Log quiet;
        quiet.SetQuiet(true);
        BakedGlyphAtlas atlas(quiet);
        EXPECT_FALSE(atlas.AddBake("bad", damaged[i])) << "case " << i;
        EXPECT_FALSE(atlas.ok()) << "case " << i;
        EXPECT_EQ(Warnings(quiet, "Glyph metrics bad are damaged"), 1) << "case " << i;
        atlas.SetScale(1.0f);
        EXPECT_EQ(atlas.Glyph('A', 40, true).advance, 0) << "case " << i;
        // Without a usable bake the ascent falls back to a value derived from nothing baked, 32
        // for size 40, whereas the glyphs have no advance.
        EXPECT_FLOAT_EQ(atlas.Ascent(40), 32) << "case " << i;
    }
}

}  // namespace
}  // namespace twinpath
