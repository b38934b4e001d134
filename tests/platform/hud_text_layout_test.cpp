// Where the HUD's texts really land, laid out with the game's own fonts: the
// top bar's values, their captions and the message line keep to their
// plates and chip and to the screen, on wide and on narrow dense canvases,
// with the longest values and in both languages.

#include <algorithm>
#include <memory>

#include "platform/sdl/FontAtlas.h"
#include "tests/play/PlayFixture.h"
#include "tests/support/OffscreenWindow.h"
#include "tests/support/Need.h"

namespace twinpath {
namespace {

using Rect = RectTransform::Rect;

// Starts inside out, so the first glyph merged in sets both corners, and a box that received no
// glyph still reports empty().
struct Box {
    Vec2 min{1e9f}, max{-1e9f};
    bool empty() const { return min.x > max.x; }
};

// Strict on every side: ink that merely touches the edge of a plate does not overlap it.
bool Overlap(const Box& a, const Rect& r) {
    return a.min.x < r.min.x + r.size.x && a.max.x > r.min.x && a.min.y < r.min.y + r.size.y && a.max.y > r.min.y;
}
// Checks left and right only, with half a pixel allowed for rounding; height is left to Within.
bool WithinAcross(const Box& a, const Rect& r) { return a.min.x >= r.min.x - 0.5f && a.max.x <= r.min.x + r.size.x + 0.5f; }
bool Within(const Box& a, const Rect& r, float slack = 0.5f) {
    return a.min.x >= r.min.x - slack && a.max.x <= r.min.x + r.size.x + slack && a.min.y >= r.min.y - slack &&
           a.max.y <= r.min.y + r.size.y + slack;
}

// Each test sets the screen, loads a game, runs frames until the labels hold their texts, then
// compares Ink() with RectOf(). Both are in screen pixels, so they need no conversion.
class HudTextLayoutTest : public PlayFixture {
protected:
    void SetUp() override {
        PlayFixture::SetUp();
        std::string error;
        // The window comes before the atlas, whose texture lives in this context. A skip here
        // returns at once, leaving the later members null.
        backend = OpenOffscreenWindow(log, error);
        if (!backend) GTEST_SKIP() << "no OpenGL context here: " << error;
        fonts = std::make_unique<FontAtlas>(log);
        if (!fonts->ok()) GTEST_SKIP() << "the game's fonts are not installed";
    }
    // Also runs after a skipped SetUp, when either pointer may be null; reset() accepts that.
    void TearDown() override {
        fonts.reset();  // its texture needs the context
        backend.reset();
    }

    Rect RectOf(const char* path) { return Need<RectTransform>(engine.scene().Find(path)).ScreenRect(); }
    // About where a label's glyphs leave ink, in screen pixels: across, each
    // glyph's picture; up and down, from the descenders to the tops of the
    // letters (a glyph's picture spans the font's whole line height).
    Box Ink(const char* path) {
        GameObject* o = engine.scene().Find(path);
        const auto* text = o->GetComponent<Text>();
        const auto* rt = o->GetComponent<RectTransform>();
        const float scale = rt->CanvasScale();
        // The atlas must have the canvas scale before the mesh is built, so that the glyphs are
        // measured at the size this screen uses.
        fonts->SetScale(scale);
        VertexHelper vh;
        BuildTextMesh(*text, rt->size, *fonts, vh);
        // Mesh positions are canvas units around the centre of the rect; multiplying by scale and
        // adding this centre turns them into pixels.
        const Vec2 centre = rt->ScreenRect().center();
        Box b;
        const auto& v = vh.vertices();
        const float em = static_cast<float>(text->fontSize);
        const float ascent = fonts->Ascent(text->fontSize);
        for (std::size_t q = 0; q + 3 < v.size(); q += 4) {
            // A collapsed quad has its opposite corners in one place; counting it would stretch
            // the box to a spot without ink.
            if (v[q].position == v[q + 2].position) continue;  // nothing to show
            // The second corner of a quad is at the top of the line, so going down by the ascent
            // gives the baseline. With font size 20 and scale 2, the ink then runs from 9.6 pixels
            // below it to 32 above.
            const float baseline = v[q + 1].position.y - ascent;
            const Vec2 low = centre + Vec2(v[q].position.x, baseline - 0.24f * em) * scale;
            const Vec2 high = centre + Vec2(v[q + 2].position.x, baseline + 0.8f * em) * scale;
            b.min = glm::min(b.min, low);
            b.max = glm::max(b.max, high);
        }
        return b;
    }

    std::unique_ptr<SdlBackend> backend;
    std::unique_ptr<FontAtlas> fonts;
};

struct Shape {
    int w, h;
    float dpi;
};
// The first three are 9:16, the others 9:20 or narrower, where the top bar has the least width for
// its height.
const Shape kShapes[] = {{540, 960, 160},  {1080, 1920, 160}, {720, 1280, 424},
                         {1080, 2400, 400}, {1080, 2436, 432}, {1440, 3200, 560}};

TEST_F(HudTextLayoutTest, TopBarValuesAndCaptionsKeepToTheirPlaces) {
    for (const Shape& s : kShapes)
        for (const bool zh : {false, true})
            for (const int mode : {0, 1}) {
                SCOPED_TRACE(::testing::Message() << s.w << "x" << s.h << " at " << s.dpi << " dpi, mode " << mode
                                                  << (zh ? ", Chinese" : ""));
                // Screen, density, language and stored record are set before LoadGame, so the
                // scene starts with them. Each record key ends in the level loaded for that mode,
                // 3 or 219.
                engine.screenSize = Vec2(s.w, s.h);
                engine.screenDpi = s.dpi;
                AdStatus::LangZhFlag = zh;
                // The widest values each mode shows, with a best to caption.
                if (mode == 0)
                    store.SetFloat("RecordTime_3", 5999);
                else
                    store.SetInt("RecordScoreC0_219", 99999);
                LoadGame(mode, mode == 0 ? 3 : 219);
                Frame();
                // Overwritten only after the first frame has run on the loaded board; the second
                // frame carries them into the labels, as the text 156(30) confirms.
                PlayStatus::CardAmount = 156;
                PlayStatus::enPairAmounmt = 30;
                PlayStatus::CurrentScore = 99999;
                Frame();
                ASSERT_EQ(TextAt(HudPath::TileText), "156(30)");
                ASSERT_TRUE(Shown(HudPath::BestCaption));

                const Rect screen{{0, 0}, engine.screenSize};
                const Rect bar = RectOf(HudPath::TopImage);
                const Rect name = RectOf(HudPath::TopNameImage);
                const Rect clock = RectOf(HudPath::TopDecImage);
                const Box tiles = Ink(HudPath::TileText), best = Ink(HudPath::BestText);
                const Box level = Ink(HudPath::LevelText), time = Ink(HudPath::TimeText);
                const Box tileCaption = Ink(HudPath::TileCaption), bestCaption = Ink(HudPath::BestCaption);
                for (const auto& [what, ink] : {std::pair{"tiles", tiles}, std::pair{"best", best},
                                                std::pair{"level", level}, std::pair{"time", time},
                                                std::pair{"tiles caption", tileCaption},
                                                std::pair{"best caption", bestCaption}}) {
                    // An empty box would pass every check below, so a label that draws nothing has
                    // to fail here.
                    ASSERT_FALSE(ink.empty()) << what;
                    EXPECT_TRUE(Within(ink, screen)) << what << " leaves the screen: x " << ink.min.x << ".." << ink.max.x;
                    EXPECT_TRUE(Within(ink, bar, 2)) << what << " leaves the top bar: y " << ink.min.y << ".." << ink.max.y;
                }
                EXPECT_TRUE(WithinAcross(level, name)) << "the level name leaves its plate";
                EXPECT_TRUE(WithinAcross(time, clock)) << "the clock leaves its plate";
                for (const Box& side : {tiles, best, tileCaption, bestCaption}) {
                    EXPECT_FALSE(Overlap(side, name)) << "over the name plate";
                    EXPECT_FALSE(Overlap(side, clock)) << "over the clock's plate";
                }
                // A caption stands under its value (the boxes guess the
                // letters' tops and tails a little generously).
                const float touch = 2.0f * static_cast<float>(s.h) / 960;
                EXPECT_LT(tileCaption.max.y, tiles.min.y + touch);
                EXPECT_LT(bestCaption.max.y, best.min.y + touch);
            }
}

TEST_F(HudTextLayoutTest, TheMessageLineStaysOnItsChip) {
    for (const Shape& s : kShapes)
        for (const bool zh : {false, true}) {
            SCOPED_TRACE(::testing::Message() << s.w << "x" << s.h << " at " << s.dpi << " dpi" << (zh ? ", Chinese" : ""));
            engine.screenSize = Vec2(s.w, s.h);
            engine.screenDpi = s.dpi;
            LoadGame(0, 0);
            Frame();
            // Set once the scene is running, so the next frame shows it on the chip.
            PlayStatus::MessTextString = MakeCube::NoPairsText(zh);
            Frame();
            ASSERT_TRUE(Shown(HudPath::MessText));
            const Box ink = Ink(HudPath::MessText);
            EXPECT_TRUE(Within(ink, RectOf(HudPath::MessBack))) << "x " << ink.min.x << ".." << ink.max.x << ", y "
                                                                << ink.min.y << ".." << ink.max.y;
            const Rect bottom = RectOf(HudPath::BottomObjects);
            // The lower edge of the chip must be level with or above the top of the bottom bar,
            // with no slack.
            EXPECT_GE(RectOf(HudPath::MessBack).min.y, bottom.min.y + bottom.size.y) << "over the bottom bar";
        }
}

}  // namespace
}  // namespace twinpath
