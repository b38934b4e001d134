// The draw list a small scene gives, without any GL: which draws, in which
// order, with which pictures asked for at which sizes; and the comparison
// with the list on screen that lets a still frame go undrawn and a ticking
// clock redraw only its own pixels.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "engine/Engine.h"
#include "engine/KeyValueStore.h"
#include "engine/Log.h"
#include "render/DrawListBuilder.h"
#include "render/ShownFrame.h"
#include "tests/support/Need.h"

namespace twinpath {
namespace {

constexpr PictureId kWhite = 1, kClear = 2;

// A glyph atlas of fixed-pitch glyphs whose picture changes with its
// generation; `moveOnNextGlyph` moves every glyph once, as an atlas that
// grows does.
class FakeAtlas : public GlyphAtlas {
public:
    GlyphBox Glyph(char32_t codepoint, int, bool) override {
        if (moveOnNextGlyph) {
            moveOnNextGlyph = false;
            ++generation_;
        }
        // Each letter its own place in the atlas, so texts differ by letter.
        const float u = static_cast<float>(codepoint % 128) / 128;
        return {10, {0, 0}, {8, 12}, {u, 0}, {u + 1.0f / 128, 1}};
    }
    float Ascent(int) override { return 12; }
    float LineHeight(int) override { return 16; }
    bool ok() const override { return true; }
    void SetScale(float) override {}
    long generation() const override { return generation_; }
    PictureId picture() const override { return 50 + static_cast<PictureId>(generation_); }
    bool moveOnNextGlyph = false;

private:
    long generation_ = 0;
};

// Hands out one id per picture in the order they are first asked for, and
// keeps every request.
class RecordingPictures : public PictureSource {
public:
    struct Asked {
        std::string image;
        Vec2 size;
    };
    PictureId Picture(const std::string& image, Vec2 drawnSize) override {
        if (image.empty()) return kWhite;
        asked.push_back({image, drawnSize});
        return ids.emplace(image, static_cast<PictureId>(10 + ids.size())).first->second;
    }
    // Pictures under "Back/" are held as their middle half both ways.
    PicturePart PictureSeen(const std::string& image, Vec2 drawnSize, Vec2 seenMin, Vec2 seenMax) override {
        seen[image] = {seenMin, seenMax};
        PicturePart part{Picture(image, drawnSize)};
        if (image.rfind("Back/", 0) == 0) part.scale = Vec2(2), part.offset = Vec2(-0.5f);
        return part;
    }
    PictureId ClearPicture() override { return kClear; }
    void HoldFaces(const std::string& group, const std::vector<std::string>& images) override {
        calls.push_back("hold " + group);
        held[group] = images;
    }
    FaceLayer Faces(const std::string& group, const std::string& image,
                    const std::function<std::vector<std::string>()>& groupImages) override {
        calls.push_back("faces " + image);
        auto it = groups.find(group);
        if (it == groups.end()) it = groups.emplace(group, groupImages()).first;
        const std::vector<std::string>& faces = it->second;
        const auto at = std::find(faces.begin(), faces.end(), image);
        return {100, at == faces.end() ? -1 : static_cast<int>(at - faces.begin())};
    }
    GlyphAtlas& Glyphs() override { return atlas; }

    bool WasAsked(const std::string& image) const {
        return std::any_of(asked.begin(), asked.end(), [&](const Asked& a) { return a.image == image; });
    }

    std::vector<Asked> asked;
    std::map<std::string, std::pair<Vec2, Vec2>> seen;  // the texture coordinates on screen
    std::map<std::string, PictureId> ids;
    std::map<std::string, std::vector<std::string>> groups;
    std::map<std::string, std::vector<std::string>> held;  // the faces in play told, per group
    std::vector<std::string> calls;  // face calls in order
    FakeAtlas atlas;
};

class DrawListBuilderTest : public ::testing::Test {
protected:
    void SetUp() override {
        log.SetQuiet(true);
        engine.screenSize = Vec2(540, 960);
        GameObject* cam = engine.CreateObject("Camera");
        cam->localPosition = Vec3(0, 0, -10);
        cam->AddComponent<Camera>();
        for (const char* face : {"Faces/b", "Faces/a"}) {
            auto m = std::make_shared<Material>();
            m->path = m->image = face;
            m->textureGroup = "Faces";
            engine.resources.Add(m);
        }
    }

    std::shared_ptr<Material> Face(const std::string& image) { return engine.resources.Find<Material>(image); }
    std::shared_ptr<Material> MaterialOf(const std::string& image) {
        auto m = std::make_shared<Material>();
        m->image = image;
        return m;
    }
    std::shared_ptr<Sprite> SpriteOf(const std::string& image, int w, int h) {
        auto s = std::make_shared<Sprite>();
        s->image = image;
        s->width = w;
        s->height = h;
        return s;
    }
    GameObject* Mesh3d(const std::string& mesh, Vec3 at, std::vector<std::shared_ptr<Material>> materials) {
        GameObject* o = engine.CreateObject(mesh);
        o->localPosition = at;
        auto* mr = o->AddComponent<MeshRenderer>();
        mr->mesh = mesh;
        mr->materials = std::move(materials);
        return o;
    }
    GameObject* Canvas2d() {
        GameObject* canvas = engine.CreateObject("Canvas");
        canvas->AddComponent<Canvas>();
        canvas->AddComponent<RectTransform>();
        return canvas;
    }
    GameObject* Picture2d(GameObject* canvas, const std::string& image, Vec2 offset, Vec2 size) {
        GameObject* o = engine.CreateObject("Picture", canvas);
        auto* rt = o->AddComponent<RectTransform>();
        rt->offset = offset;
        rt->size = size;
        o->AddComponent<Image>()->sprite = SpriteOf(image, 64, 64);
        return o;
    }
    Text* Label(GameObject* canvas, const std::string& text, Vec2 offset) {
        GameObject* o = engine.CreateObject("Label", canvas);
        auto* rt = o->AddComponent<RectTransform>();
        rt->offset = offset;
        rt->size = Vec2(400, 80);
        auto* t = o->AddComponent<Text>();
        t->text = text;
        return t;
    }
    // A board of two faced cubes and a wall, their frames and a marker, a
    // sprite, a line, and a canvas with two pictures of one sprite and a label.
    Text* SmallScene() {
        Mesh3d("cube", Vec3(-1, 0, 0), {Face("Faces/a")});
        Mesh3d("cube", Vec3(1, 0, 0), {Face("Faces/b")});
        Mesh3d("cube", Vec3(0, 1, 0), {Face("Faces/a"), MaterialOf("Walls/back")});
        Mesh3d("frame", Vec3(-1, 0, 0), {MaterialOf("Frames/cell")});
        Mesh3d("frame", Vec3(1, 0, 0), {MaterialOf("Frames/cell")});
        Mesh3d("marker", Vec3(1, 0, 0), {MaterialOf("Marks/pick")});
        GameObject* sprite = engine.CreateObject("Sprite");
        sprite->localPosition = Vec3(0, 0, -1);
        sprite->AddComponent<SpriteRenderer>()->sprite = SpriteOf("Sprites/star", 100, 100);
        GameObject* line = engine.CreateObject("Line");
        auto* lr = line->AddComponent<LineRenderer>();
        lr->positions = {Vec3(-1, 0, -2), Vec3(1, 0, -2)};
        GameObject* canvas = Canvas2d();
        Picture2d(canvas, "Ui/button", Vec2(0, 300), Vec2(200, 100));
        Picture2d(canvas, "Ui/button", Vec2(0, -300), Vec2(200, 100));
        return Label(canvas, "12:00", Vec2(0, 700));
    }
    DrawList Build() {
        DrawList list;
        builder.Build(engine, 540, 960, list);
        return list;
    }

    Log log;
    MemoryStore store;
    Engine engine{log, store, 3};
    RecordingPictures pictures;
    DrawListBuilder builder{pictures};
};

// The faces in play are told once per frame, before any cube takes its
// layer: only those shown, by cubes that are drawn, each once and sorted.
TEST_F(DrawListBuilderTest, TheFacesShownAreToldBeforeAnyCubeTakesItsLayer) {
    for (const char* face : {"Faces/c", "Faces/d"}) {
        auto m = std::make_shared<Material>();
        m->path = m->image = face;
        m->textureGroup = "Faces";
        engine.resources.Add(m);
    }
    Mesh3d("cube", Vec3(-1, 0, 0), {Face("Faces/b")});
    Mesh3d("cube", Vec3(1, 0, 0), {Face("Faces/a")});
    Mesh3d("cube", Vec3(0, 1, 0), {Face("Faces/b"), MaterialOf("Walls/back")});
    Mesh3d("cube", Vec3(0, 2, 0), {Face("Faces/c")})->SetActive(false);
    Mesh3d("cube", Vec3(0, 3, 0), {Face("Faces/d")})->GetComponent<MeshRenderer>()->enabled = false;
    Mesh3d("frame", Vec3(0, -1, 0), {Face("Faces/d")});  // a face picture, but no cube
    Build();
    EXPECT_EQ(pictures.held, (std::map<std::string, std::vector<std::string>>{{"Faces", {"Faces/a", "Faces/b"}}}));
    ASSERT_FALSE(pictures.calls.empty());
    EXPECT_EQ(pictures.calls.front(), "hold Faces");
    EXPECT_EQ(std::count(pictures.calls.begin(), pictures.calls.end(), "hold Faces"), 1);
}

TEST_F(DrawListBuilderTest, ASmallSceneGivesCubesThenTheRestFarToNearThenTheUi) {
    SmallScene();
    const DrawList list = Build();
    ASSERT_TRUE(list.hasWorld);
    struct Expected {
        Mesh mesh;
        bool world, depthWrite;
        std::size_t count;  // instances, or vertices
        std::string picture;  // "" plain white, "clear", "glyphs"
        PictureId faces;
    };
    const Expected expected[] = {
        // Opaque cubes first, one draw per face array and back picture.
        {Mesh::Cube, true, true, 0, "clear", 100},
        {Mesh::Cube, true, true, 0, "Walls/back", 100},
        // Then the rest, far to near: frames lie just behind the marker.
        {Mesh::Frame, true, false, 2, "Frames/cell", 0},
        {Mesh::Marker, true, false, 1, "Marks/pick", 0},
        {Mesh::Triangles, true, false, 6, "Sprites/star", 0},
        {Mesh::Triangles, true, false, 6, "", 0},
        // The UI: two pictures of one sprite in one draw, then the label.
        {Mesh::Triangles, false, false, 12, "Ui/button", 0},
        {Mesh::Triangles, false, false, 5 * 6, "glyphs", 0},
    };
    ASSERT_EQ(list.items.size(), std::size(expected));
    std::size_t cubes = 0;
    for (std::size_t i = 0; i < list.items.size(); ++i) {
        SCOPED_TRACE("draw " + std::to_string(i));
        const DrawItem& d = list.items[i];
        const Expected& e = expected[i];
        EXPECT_EQ(d.mesh, e.mesh);
        EXPECT_EQ(d.world, e.world);
        EXPECT_EQ(d.depthWrite, e.depthWrite);
        if (e.mesh == Mesh::Cube)
            cubes += d.count;
        else
            EXPECT_EQ(d.count, e.count);
        const PictureId picture = e.picture.empty()     ? kWhite
                                  : e.picture == "clear"  ? kClear
                                  : e.picture == "glyphs" ? pictures.atlas.picture()
                                                          : pictures.ids.at(e.picture);
        EXPECT_EQ(d.picture, picture);
        EXPECT_EQ(d.faces, e.faces);
    }
    EXPECT_EQ(cubes, 3u);
    // Each cube carries its face's layer in its group's array (sorted names).
    EXPECT_EQ(pictures.groups.at("Faces"), (std::vector<std::string>{"Faces/a", "Faces/b"}));
    std::vector<float> layers;
    for (const MeshInstance& inst : list.instances) layers.push_back(inst.layer);
    EXPECT_EQ(std::count(layers.begin(), layers.end(), 0.0f), 2);
    EXPECT_EQ(std::count(layers.begin(), layers.end(), 1.0f), 1);

    // Sizes asked for: UI pictures as drawn, a sprite that faces the camera
    // squarely as it shows on screen, the 3D models' pictures unknown.
    for (const RecordingPictures::Asked& a : pictures.asked) {
        SCOPED_TRACE(a.image);
        if (a.image == "Ui/button") {
            EXPECT_EQ(a.size, Vec2(100, 50));  // 200 x 100 reference pixels on a half-size screen
        } else if (a.image == "Sprites/star") {
            const float expectedSide = 960.0f / (2 * 9 * std::tan(glm::radians(30.0f)));
            EXPECT_NEAR(a.size.x, expectedSide, 0.1f);
            EXPECT_NEAR(a.size.y, expectedSide, 0.1f);
        } else {
            EXPECT_EQ(a.size, Vec2(0));
        }
    }
}

TEST_F(DrawListBuilderTest, PicturesThatLeaveNoPixelAreNeitherDrawnNorAsked) {
    GameObject* canvas = Canvas2d();
    Picture2d(canvas, "Ui/shown", Vec2(0), Vec2(100, 100));
    struct Case {
        const char* image;
        Vec2 offset, size;
        float alpha;
        bool active;
    };
    const Case hidden[] = {
        {"Ui/clear", Vec2(0), Vec2(100, 100), 0.0f, true},
        {"Ui/flat", Vec2(0), Vec2(100, 0), 1.0f, true},
        {"Ui/left", Vec2(-1200, 0), Vec2(100, 100), 1.0f, true},
        {"Ui/above", Vec2(0, 2000), Vec2(100, 100), 1.0f, true},
        {"Ui/inactive", Vec2(0), Vec2(100, 100), 1.0f, false},
    };
    for (const Case& c : hidden) {
        GameObject* o = Picture2d(canvas, c.image, c.offset, c.size);
        Need<Image>(o).color.a = c.alpha;
        o->SetActive(c.active);
    }
    const DrawList list = Build();
    EXPECT_TRUE(pictures.WasAsked("Ui/shown"));
    for (const Case& c : hidden) EXPECT_FALSE(pictures.WasAsked(c.image)) << c.image;
    ASSERT_EQ(list.items.size(), 1u);
    EXPECT_EQ(list.items[0].count, 6u);
}

TEST_F(DrawListBuilderTest, AStillSceneListsTheSameAndATickRedrawsOnlyTheClock) {
    Text* clock = SmallScene();
    ShownFrame shown;
    DrawList first = Build();
    EXPECT_TRUE(shown.Differs(first));  // nothing shown yet
    shown.Show(first);
    const long layouts = builder.textLayoutsBuilt();
    DrawList again = Build();
    EXPECT_FALSE(shown.Differs(again));
    EXPECT_EQ(builder.textLayoutsBuilt(), layouts);  // the unchanged label kept its quads

    clock->text = "12:01";
    DrawList ticked = Build();
    ASSERT_TRUE(shown.Differs(ticked));
    ScreenRegion region;
    ASSERT_TRUE(shown.ChangedRegion(ticked, region));
    // Only the last letter changed: the region is that glyph (and a pixel
    // round it), in the right half of the label.
    const RectTransform::Rect label = Need<RectTransform>(clock->gameObject()).ScreenRect();
    EXPECT_FALSE(region.empty());
    EXPECT_GE(static_cast<float>(region.x), label.center().x);
    EXPECT_LE(static_cast<float>(region.x + region.width), label.min.x + label.size.x + 1);
    EXPECT_GE(static_cast<float>(region.y), label.min.y - 1);
    EXPECT_LE(static_cast<float>(region.y + region.height), label.min.y + label.size.y + 1);
    EXPECT_LE(region.width, 8);  // a 4-pixel glyph and a pixel each side, rounded outwards

    // A model that moves in the 3D layer redraws where it was and where it
    // is, once its box is known; a model of no known box, or a new view,
    // redraws the whole screen.
    shown.Show(ticked);
    GameObject* marker = engine.scene().Find("marker");
    const Vec3 was = marker->position();
    marker->localPosition += Vec3(0.1f, 0, 0);
    DrawList moved = Build();
    EXPECT_TRUE(shown.Differs(moved));
    EXPECT_FALSE(shown.ChangedRegion(moved, region));
    shown.SetModelBounds(Mesh::Marker, Vec3(-0.15f, -0.2f, -0.2f), Vec3(0.15f, 0.2f, 0.2f));
    ASSERT_TRUE(shown.ChangedRegion(moved, region));
    for (const Vec3& at : {was, marker->position()}) {
        const Vec4 clip = moved.worldViewProj * Vec4(at, 1);
        const Vec2 pixel = (Vec2(clip) / clip.w * 0.5f + 0.5f) * Vec2(540, 960);
        EXPECT_GT(pixel.x, static_cast<float>(region.x));
        EXPECT_LT(pixel.x, static_cast<float>(region.x + region.width));
        EXPECT_GT(pixel.y, static_cast<float>(region.y));
        EXPECT_LT(pixel.y, static_cast<float>(region.y + region.height));
    }
    EXPECT_LT(region.area() * 10, 540L * 960);
    engine.mainCamera()->gameObject()->localPosition += Vec3(0.01f, 0, 0);
    DrawList viewed = Build();
    EXPECT_FALSE(shown.ChangedRegion(viewed, region));

    // Nor is a list drawn in part over a screen that no longer shows it.
    shown.Show(viewed);
    DrawList same = Build();
    EXPECT_FALSE(shown.Differs(same));
    shown.Forget();
    EXPECT_TRUE(shown.Differs(same));
    EXPECT_FALSE(shown.ChangedRegion(same, region));
}

TEST_F(DrawListBuilderTest, AScreenWithoutCubesIsDrawnWholeWhateverChanged) {
    GameObject* canvas = Canvas2d();
    Picture2d(canvas, "Ui/back", Vec2(0), Vec2(1080, 1920));
    Text* label = Label(canvas, "Level 1", Vec2(0, 500));
    ShownFrame shown;
    DrawList before = Build();
    shown.Show(before);
    label->text = "Level 2";
    DrawList after = Build();
    ScreenRegion region;
    EXPECT_TRUE(shown.Differs(after));
    EXPECT_FALSE(shown.ChangedRegion(after, region));
}

TEST_F(DrawListBuilderTest, TextsAreGatheredAgainWhenTheGlyphsMoveUnderThem) {
    GameObject* canvas = Canvas2d();
    Label(canvas, "Score", Vec2(0, 300));
    Label(canvas, "Time", Vec2(0, -300));
    pictures.atlas.moveOnNextGlyph = true;
    const DrawList moved = Build();
    EXPECT_TRUE(builder.glyphsMoved());
    // Once, from the moved atlas: one quad per letter of both labels.
    ASSERT_EQ(moved.items.size(), 1u);
    EXPECT_EQ(moved.items[0].picture, pictures.atlas.picture());
    EXPECT_EQ(moved.items[0].count, (5u + 4u) * 6);
    EXPECT_EQ(moved.vertices.size(), (5u + 4u) * 6);
    const DrawList still = Build();
    EXPECT_FALSE(builder.glyphsMoved());
    EXPECT_EQ(still, moved);
}

TEST_F(DrawListBuilderTest, ASpriteAsksForThePartOnScreenAndMapsItsCornersOntoWhatIsHeld) {
    // At 9 units from the camera a unit is 960 / (18 tan 30 deg) pixels on
    // the 540 x 960 screen.
    const float unit = 960.0f / (18 * std::tan(glm::radians(30.0f)));
    struct Case {
        const char* image;
        Vec3 scale;
        float x;  // across, in units
        Vec2 seenMin, seenMax;
    };
    const float across = 270 / (20 * unit), up = 480 / (20 * unit);
    const Case cases[] = {
        {"Back/middle", Vec3(20, 20, 1), 0, Vec2(0.5f - across, 0.5f - up), Vec2(0.5f + across, 0.5f + up)},
        {"Sprites/small", Vec3(1, 1, 1), 0, Vec2(0), Vec2(1)},
        // Moved right: the screen shows the left of it.
        {"Sprites/right", Vec3(20, 20, 1), 5, Vec2(0.5f - (270 + 5 * unit) / (20 * unit), 0.5f - up),
         Vec2(0.5f + (270 - 5 * unit) / (20 * unit), 0.5f + up)},
        // Mirrored, u runs from right to left.
        {"Sprites/mirrored", Vec3(-20, 20, 1), 5, Vec2(0.5f - (270 - 5 * unit) / (20 * unit), 0.5f - up),
         Vec2(0.5f + (270 + 5 * unit) / (20 * unit), 0.5f + up)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.image);
        GameObject* sprite = engine.CreateObject("Sprite");
        sprite->localPosition = Vec3(c.x, 0, -1);
        sprite->localScale = c.scale;
        sprite->AddComponent<SpriteRenderer>()->sprite = SpriteOf(c.image, 100, 100);
        const DrawList list = Build();
        ASSERT_EQ(list.items.size(), 1u);
        ASSERT_EQ(pictures.seen.count(c.image), 1u);
        const auto [seenMin, seenMax] = pictures.seen.at(c.image);
        EXPECT_NEAR(seenMin.x, c.seenMin.x, 1e-3f);
        EXPECT_NEAR(seenMin.y, c.seenMin.y, 1e-3f);
        EXPECT_NEAR(seenMax.x, c.seenMax.x, 1e-3f);
        EXPECT_NEAR(seenMax.y, c.seenMax.y, 1e-3f);
        // The corners carry the whole picture's coordinates as the source
        // maps them: exactly 2 uv - 0.5 for the held middle half.
        const bool half = std::string(c.image).rfind("Back/", 0) == 0;
        std::set<std::pair<float, float>> uvs;
        for (const QuadVertex& v : list.vertices) uvs.insert({v.u, v.v});
        const float lo = half ? -0.5f : 0.0f, hi = half ? 1.5f : 1.0f;
        EXPECT_EQ(uvs, (std::set<std::pair<float, float>>{{lo, lo}, {lo, hi}, {hi, lo}, {hi, hi}}));
        sprite->SetActive(false);
    }
}

}  // namespace
}  // namespace twinpath
