// The camera fitted to the screen's shape: every tile of a board without the
// modern option must be inside the view (a tile that cannot be seen cannot
// be picked), between the HUD's top and bottom bars, and no HUD label may
// lie over the board, on window shapes at the default density and on real
// phones, whose density makes the bars taller.

#include <algorithm>
#include <limits>

#include "tests/play/PlayFixture.h"
#include "tests/support/Need.h"

namespace twinpath {
namespace {

struct ScreenBox {
    Vec2 min{std::numeric_limits<float>::max()}, max{std::numeric_limits<float>::lowest()};
    bool behind = false;
    void Add(Vec3 p) {
        if (p.z <= 0) behind = true;
        min = glm::min(min, Vec2(p));
        max = glm::max(max, Vec2(p));
    }
    bool Overlaps(const RectTransform::Rect& r) const {
        return r.min.x < max.x && r.min.x + r.size.x > min.x && r.min.y < max.y && r.min.y + r.size.y > min.y;
    }
};

class CameraViewTest : public PlayFixture {
protected:
    // Projects the eight corners of every tile cube's box and returns the
    // screen box of the whole board.
    ScreenBox BoardOnScreen() {
        ScreenBox board;
        const Camera* cam = engine.mainCamera();
        engine.scene().ForEach([&](GameObject& o) {
            const auto* box = o.GetComponent<BoxCollider>();
            if (!box || o.name().empty() || o.name()[0] != 'M') return;
            const Mat4 world = o.WorldMatrix();
            for (int c = 0; c < 8; ++c) {
                const Vec3 corner = box->center + box->size * 0.5f * Vec3(c & 1 ? 1 : -1, c & 2 ? 1 : -1, c & 4 ? 1 : -1);
                board.Add(cam->WorldToScreenPoint(Vec3(world * Vec4(corner, 1))));
            }
        });
        return board;
    }
};

struct Shape {
    int w, h;
    float dpi = Engine::DefaultScreenDpi;
};
const Shape kShapes[] = {{540, 960},        {720, 1280},       {1080, 1920},      {1080, 2400},      {1170, 2532},
                         {1536, 2048},      {1000, 560},       {480, 854, 240},   {720, 1280, 320},  {750, 1334, 326},
                         {1080, 1920, 424}, {1080, 2340, 432}, {1170, 2532, 460}, {1080, 2400, 400}, {1440, 3200, 560},
                         {1536, 2048, 424}};

// From the bottom bar's upper edge to the top bar's lower edge.
struct BarGap {
    float bottom, top;
};
BarGap GapBetweenBars(Engine& engine) {
    const RectTransform::Rect top = Need<RectTransform>(engine.scene().Find(HudPath::TopImage)).ScreenRect();
    const RectTransform::Rect bottom =
        Need<RectTransform>(engine.scene().Find(HudPath::BottomObjects)).ScreenRect();
    return {bottom.min.y + bottom.size.y, top.min.y};
}

struct Sample {
    int mode, diff, level;
};
const Sample kSamples[] = {{0, 0, 0},   {0, 0, 1},   {0, 0, 2},   {0, 0, 3},  {1, 0, 0},  {1, 0, 57},
                           {1, 0, 219}, {1, 1, 0},   {1, 1, 150}, {1, 1, 299}, {2, 0, 0}, {2, 0, 42},
                           {2, 0, 150}, {2, 0, 299}};

const char* const kHudLabels[] = {HudPath::LevelText, HudPath::TileText,   HudPath::TimeText,        HudPath::BestText,
                                  HudPath::MessText,  HudPath::PbHint,     HudPath::PbReshuffle,     HudPath::PbHome,
                                  HudPath::PbHintText, HudPath::PbReshuffleText, HudPath::Progress,
                                  HudPath::TileCaption, HudPath::BestCaption};

TEST_F(CameraViewTest, EveryTileIsInViewAndClearOfTheHud) {
    for (const Shape& s : kShapes)
        for (const Sample& m : kSamples) {
            SCOPED_TRACE(::testing::Message() << s.w << " x " << s.h << " at " << s.dpi << " dpi, mode " << m.mode << " diff " << m.diff
                                              << " level " << m.level);
            engine.screenSize = Vec2(s.w, s.h);
            engine.screenDpi = s.dpi;
            LoadGame(m.mode, m.level, m.diff);
            Frame();
            // The board as it stands once the opening flight has landed.
            for (auto& column : board->view().Cells)
                for (const cCells& cell : column)
                    if (cell.Idx >= 1 && cell.Cobj) cell.Cobj->SetPosition(cell.NewPos);
            const ScreenBox b = BoardOnScreen();
            ASSERT_FALSE(b.behind);
            EXPECT_GE(b.min.x, 0);
            EXPECT_GE(b.min.y, 0);
            EXPECT_LE(b.max.x, s.w);
            EXPECT_LE(b.max.y, s.h);
            const BarGap gap = GapBetweenBars(engine);
            EXPECT_GE(b.min.y, gap.bottom) << "under the bottom bar";
            EXPECT_LE(b.max.y, gap.top) << "under the top bar";
            for (const char* path : kHudLabels) {
                GameObject* o = engine.scene().Find(path);
                ASSERT_NE(o, nullptr) << path;
                if (!o->activeInHierarchy()) continue;
                EXPECT_FALSE(b.Overlaps(Need<RectTransform>(o).ScreenRect()))
                    << path << " over the board " << b.min.x << "," << b.min.y << " .. " << b.max.x << "," << b.max.y;
            }
        }
}

}  // namespace
}  // namespace twinpath
