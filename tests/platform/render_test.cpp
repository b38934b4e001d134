// The real renderer under the offscreen video driver: a board scene draws
// its cubes, every face of a style looks different from every other, and
// pictures show the same whatever size they are held at.

#include <epoxy/gl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <memory>

#include "board/MakeCube.h"
#include "engine/Engine.h"
#include "platform/sdl/ImageFile.h"
#include "platform/sdl/SdlBackend.h"
#include "platform/sdl/TextureCache.h"
#include "tests/platform/PictureLevels.h"
#include "tests/support/GameEngine.h"
#include "tests/support/OffscreenWindow.h"
#include "resources/AssetManifest.h"
#include "scenes/Scenes.h"
#include "state/CrossSceneState.h"
#include "state/GameNames.h"
#include "tests/support/Need.h"

namespace twinpath {
namespace {

class RenderTest : public ::testing::Test {
protected:
    void SetUp() override {
        PrepareGameEngine(engine, log);
        std::string error;
        backend = OpenOffscreenWindow(log, error);
        if (!backend) GTEST_SKIP() << "no OpenGL context here: " << error;
    }

    MakeCube& Board(int style) {
        SelectionState::SelChallenge = 0;
        SelectionState::SelLevel = 2;
        SelectionState::SelStyle = style;
        engine.LoadSceneNow("MainGame");
        // Past the opening flight: every cube on its cell.
        for (int i = 0; i < 5 * 60; ++i) engine.Frame(1.0f / 60);
        return *engine.scene().Find("Scripts")->GetComponent<MakeCube>();
    }

    // Mean colour distance of two same-sized pixel blocks around screen
    // points (bottom-left origin).
    double BlockDifference(const std::vector<std::uint8_t>& a, Vec2 pa, const std::vector<std::uint8_t>& b, Vec2 pb,
                           int halfW, int halfH) const {
        const int w = backend->frameWidth(), h = backend->frameHeight();
        double sum = 0;
        int n = 0;
        for (int dy = -halfH; dy <= halfH; ++dy)
            for (int dx = -halfW; dx <= halfW; ++dx) {
                const int ax = static_cast<int>(pa.x) + dx, ay = h - 1 - (static_cast<int>(pa.y) + dy);
                const int bx = static_cast<int>(pb.x) + dx, by = h - 1 - (static_cast<int>(pb.y) + dy);
                if (ax < 0 || ay < 0 || bx < 0 || by < 0 || ax >= w || bx >= w || ay >= h || by >= h) continue;
                for (int c = 0; c < 3; ++c)
                    sum += std::abs(int(a[(ay * w + ax) * 4 + c]) - int(b[(by * w + bx) * 4 + c]));
                ++n;
            }
        return n ? sum / (n * 3) : 0;
    }

    Log log;
    MemoryStore store;
    Engine engine{log, store, 3};
    std::unique_ptr<SdlBackend> backend;
};

TEST_F(RenderTest, CubesShowAgainstTheBackground) {
    MakeCube& board = Board(0);
    backend->DrawOnce(engine);
    const std::vector<std::uint8_t> withBoard = backend->Capture();
    engine.scene().Find("MastObjects")->SetActive(false);
    engine.scene().Find("FrameObjects")->SetActive(false);
    backend->DrawOnce(engine);
    const std::vector<std::uint8_t> without = backend->Capture();
    Camera* cam = engine.mainCamera();
    int checked = 0;
    for (int y = 1; y < BoardStatics::DefMaxY; ++y)
        for (int x = 1; x < BoardStatics::DefMaxX; ++x) {
            const Vec3 s = cam->WorldToScreenPoint(board.view().Cells[x][y].NewPos);
            EXPECT_GT(BlockDifference(withBoard, Vec2(s), without, Vec2(s), 6, 6), 8.0) << "cell " << x << "," << y;
            ++checked;
        }
    EXPECT_EQ(checked, board.view().CardDefAmount);
    EXPECT_LE(backend->boardDrawCalls(), 20);
}

TEST_F(RenderTest, ResizedWindowDrawsAtItsNewSize) {
    MakeCube& board = Board(2);
    backend->Resize(720, 1280);
    backend->DrawOnce(engine);
    const std::vector<std::uint8_t> frame = backend->Capture();
    ASSERT_EQ(backend->frameWidth(), 720);
    ASSERT_EQ(backend->frameHeight(), 1280);
    EXPECT_EQ(engine.screenSize, Vec2(720, 1280));  // what the game reads
    // The first tile stands where the camera projects it at the new size.
    // (The offscreen driver keeps its first surface, so only the part of the
    // frame inside 540 x 960 is compared.)
    engine.scene().Find("MastObjects")->SetActive(false);
    backend->DrawOnce(engine);
    const std::vector<std::uint8_t> empty = backend->Capture();
    const Vec3 s = engine.mainCamera()->WorldToScreenPoint(board.view().Cells[1][1].NewPos);
    EXPECT_GT(BlockDifference(frame, Vec2(s), empty, Vec2(s), 8, 8), 8.0);
}

TEST_F(RenderTest, MarkersShowOverTheirCubesOnly) {
    MakeCube& board = Board(0);
    backend->DrawOnce(engine);
    const std::vector<std::uint8_t> plain = backend->Capture();
    Camera* cam = engine.mainCamera();
    const cCells& picked = board.view().Cells[2][3];
    const cCells& other = board.view().Cells[9][9];
    engine.scene().Find("Scripts")->SendMessage("SeledObject", picked.Cobj->name());
    ASSERT_TRUE(board.view().childCubeMask0->activeSelf());
    backend->DrawOnce(engine);
    const std::vector<std::uint8_t> selected = backend->Capture();
    if (getenv("RENDER_DEBUG")) backend->SaveScreenshot(engine, "/tmp/rt-selected.png");
    const Vec2 at(cam->WorldToScreenPoint(picked.NewPos)), away(cam->WorldToScreenPoint(other.NewPos));
    EXPECT_GT(BlockDifference(plain, at, selected, at, 10, 14), 6.0);   // the marker is in front
    EXPECT_LT(BlockDifference(plain, away, selected, away, 10, 14), 0.5);
    // The hint marks the remembered pair in the same way.
    board.TestFields().BusyTime = board.TestFields().FunctionKeyBusyTime = 0;
    engine.scene().Find("Scripts")->SendMessage("SetHint", 0);
    ASSERT_NE(board.view().childCubeHint0, nullptr);
    backend->DrawOnce(engine);
    const std::vector<std::uint8_t> hinted = backend->Capture();
    if (getenv("RENDER_DEBUG")) backend->SaveScreenshot(engine, "/tmp/rt-hint.png");
    const Vec2 hint(cam->WorldToScreenPoint(board.view().Cells[board.view().enPairHitX1][board.view().enPairHitY1].NewPos));
    EXPECT_GT(BlockDifference(plain, hint, hinted, hint, 10, 14), 6.0);
}

TEST_F(RenderTest, LinesAndParticlesDrawInFrontOfTheBoard) {
    MakeCube& board = Board(4);
    backend->DrawOnce(engine);
    const std::vector<std::uint8_t> plain = backend->Capture();
    Camera* cam = engine.mainCamera();
    const Vec3 a = board.view().Cells[2][2].NewPos + Vec3(0, 0, -0.1f), b = board.view().Cells[9][2].NewPos + Vec3(0, 0, -0.1f);
    GameObject* line = engine.CreateObject("Line");
    auto* lr = line->AddComponent<LineRenderer>();
    lr->positions = {a, b};
    lr->startWidth = lr->endWidth = 0.06f;
    lr->startColor = lr->endColor = Color(1.0f, 0.8f, 0.2f, 1.0f);
    lr->material = engine.resources.Load<Material>(ResourcePath::PathLine);
    GameObject* burst = engine.CreateObject("Burst");
    burst->localPosition = board.view().Cells[6][9].NewPos + Vec3(0, 0, -0.2f);
    auto* ps = burst->AddComponent<ParticleSystem>();
    ps->startColor = Color(1, 1, 1, 1);
    ps->startSize = 0.25f;
    ps->material = engine.resources.Load<Material>(ResourcePath::Spark);
    ps->Play();
    engine.Frame(0.1f);
    backend->DrawOnce(engine);
    const std::vector<std::uint8_t> drawn = backend->Capture();
    if (getenv("RENDER_DEBUG")) backend->SaveScreenshot(engine, "/tmp/rt-line.png");
    const Vec2 mid(cam->WorldToScreenPoint((a + b) * 0.5f));
    EXPECT_GT(BlockDifference(plain, mid, drawn, mid, 4, 2), 10.0);
    const Vec2 centre(cam->WorldToScreenPoint(burst->position()));
    EXPECT_GT(BlockDifference(plain, centre, drawn, centre, 30, 30), 2.0);
    // Once its lifetime is over the burst leaves nothing behind.
    line->SetActive(false);
    engine.Frame(ps->startLifetime + 0.1f);
    backend->DrawOnce(engine);
    EXPECT_LT(BlockDifference(plain, centre, backend->Capture(), centre, 30, 30), 0.5);
}

TEST_F(RenderTest, WallsShowTheBackPictureTheirCubeCarries) {
    SelectionState::SelChallenge = 2;  // a relax level with walls
    SelectionState::SelLevel = 5;
    SelectionState::SelStyle = 0;
    engine.LoadSceneNow("MainGameR");
    engine.Frame(1.0f / 60);
    const MakeCube& board = *engine.scene().Find("Scripts")->GetComponent<MakeCube>();
    std::vector<GameObject*> walls;
    for (const auto& column : board.view().Cells)
        for (const cCells& c : column)
            if (c.Cobj && c.Type < 0) walls.push_back(c.Cobj);
    ASSERT_GE(walls.size(), 2u);
    backend->DrawOnce(engine);
    const std::vector<std::uint8_t> carved = backend->Capture();
    // Another picture on one wall's back changes that wall only; no back
    // picture leaves the plain body.
    auto& changed = Need<MeshRenderer>(walls[0]).materials;
    changed[1] = engine.resources.Load<Material>("Cells/Gem/gm_01_00");
    Need<MeshRenderer>(walls[1]).materials.resize(1);
    backend->DrawOnce(engine);
    const std::vector<std::uint8_t> after = backend->Capture();
    if (getenv("RENDER_DEBUG")) backend->SaveScreenshot(engine, "/tmp/rt-walls.png");
    Camera* cam = engine.mainCamera();
    const Vec2 first(cam->WorldToScreenPoint(walls[0]->position())), second(cam->WorldToScreenPoint(walls[1]->position()));
    EXPECT_GT(BlockDifference(carved, first, after, first, 10, 14), 6.0);
    EXPECT_GT(BlockDifference(carved, second, after, second, 10, 14), 1.0);
    for (std::size_t i = 2; i < walls.size(); ++i) {
        const Vec2 at(cam->WorldToScreenPoint(walls[i]->position()));
        EXPECT_LT(BlockDifference(carved, at, after, at, 10, 14), 0.5) << walls[i]->name();
    }
}

TEST_F(RenderTest, EveryFaceOfAStyleLooksDifferent) {
    for (int style = 0; style < 5; ++style) {
        SCOPED_TRACE(testing::Message() << "style " << style);
        MakeCube& board = Board(style);
        backend->DrawOnce(engine);
        const std::vector<std::uint8_t> frame = backend->Capture();
        if (getenv("RENDER_DEBUG")) backend->SaveScreenshot(engine, "/tmp/rt" + std::to_string(style) + ".png");
        Camera* cam = engine.mainCamera();
        // One screen point per face.
        std::map<int, Vec2> faceAt;
        for (int y = 1; y < BoardStatics::DefMaxY; ++y)
            for (int x = 1; x < BoardStatics::DefMaxX; ++x)
                faceAt.emplace(board.view().Cells[x][y].Type, Vec2(cam->WorldToScreenPoint(board.view().Cells[x][y].NewPos)));
        EXPECT_EQ(static_cast<int>(faceAt.size()), board.view().MaxCardStyle);
        for (auto a = faceAt.begin(); a != faceAt.end(); ++a)
            for (auto b = std::next(a); b != faceAt.end(); ++b)
                EXPECT_GT(BlockDifference(frame, a->second, frame, b->second, 9, 12), 3.0)
                    << "faces " << a->first << " and " << b->first;
    }
}

// Pictures are decoded into the mipmap levels they are drawn from; those
// levels must be the GL's own, texel for texel, or the screen would change
// wherever a picture is drawn smaller than its file.
TEST_F(RenderTest, PictureLevelsAreTheGlsOwnMipmapLevels) {
    const std::filesystem::path folder =
        std::filesystem::temp_directory_path() / ("twinpath_levels_" + std::to_string(::getpid()));
    std::filesystem::create_directories(folder);
    std::string error;
    // Even sides (2 x 2 averages), odd ones (the GL's filtered samples),
    // a side that reaches 1 long before the other, and the game's sizes.
    const int sizes[][2] = {{64, 32}, {37, 23}, {1, 7}, {220, 270}, {1160, 280}, {1080, 1920}};
    for (const auto& size : sizes) {
        const int w = size[0], h = size[1];
        SCOPED_TRACE(std::to_string(w) + "x" + std::to_string(h));
        std::vector<std::uint8_t> pixels;
        const std::string path = NoisePicture(folder, w, h, pixels);
        GLuint texture = 0;
        glGenTextures(1, &texture);
        glBindTexture(GL_TEXTURE_2D, texture);
        glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
        glPixelStorei(GL_PACK_ALIGNMENT, 1);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, w, h, 0, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
        glGenerateMipmap(GL_TEXTURE_2D);
        const int last = MipmapLevels(w, h);
        const auto all = PictureLevels(path, w, h, 0, last, 7, error);
        ASSERT_EQ(all.size(), static_cast<std::size_t>(last + 1)) << error;
        EXPECT_EQ(all[0], pixels);
        for (int level = 1; level <= last; ++level) {
            std::vector<std::uint8_t> gl(static_cast<std::size_t>(std::max(1, w >> level)) * std::max(1, h >> level) * 4);
            glGetTexImage(GL_TEXTURE_2D, level, GL_RGBA, GL_UNSIGNED_BYTE, gl.data());
            EXPECT_EQ(all[level], gl) << "level " << level;
        }
        // Starting lower down gives the same levels, in bands of any height.
        if (last >= 2) {
            const auto lower = PictureLevels(path, w, h, 2, last, 64, error);
            ASSERT_EQ(lower.size(), static_cast<std::size_t>(last - 1)) << error;
            for (int level = 2; level <= last; ++level) EXPECT_EQ(lower[level - 2], all[level]) << "level " << level;
        }
        glDeleteTextures(1, &texture);
    }
    std::filesystem::remove_all(folder);
}

// A picture first drawn small is held small; drawn larger later, it must
// show exactly as it does when drawn that large from the start.
TEST_F(RenderTest, APictureDrawnLargerLaterLooksAsIfDrawnLargeFromTheStart) {
    std::string error;
    auto draw = [&](const std::vector<Vec2>& sizes) {
        MemoryStore pictureStore;
        Engine pictureEngine(log, pictureStore, 3);
        Engine& engine = pictureEngine;
        auto backend = OpenOffscreenWindow(log, error);
        if (!backend) return std::vector<std::uint8_t>{};
        RegisterAssetManifest(engine.resources, AssetDirectory(), log);
        GameObject* canvas = engine.CreateObject("Canvas");
        canvas->AddComponent<Canvas>();
        canvas->AddComponent<RectTransform>();
        GameObject* picture = engine.CreateObject("Picture", canvas);
        auto* rt = picture->AddComponent<RectTransform>();
        picture->AddComponent<Image>()->sprite = engine.resources.Load<Sprite>(ResourcePath::Splash);
        for (Vec2 size : sizes) {
            rt->size = size;
            backend->DrawOnce(engine);
        }
        return backend->Capture();
    };
    const std::vector<std::uint8_t> direct = draw({Vec2(1080, 1920)});
    if (direct.empty()) GTEST_SKIP() << "no OpenGL 3.3 context here: " << error;
    EXPECT_EQ(draw({Vec2(270, 480), Vec2(1080, 1920)}), direct);
    // And smaller again afterwards, past where it was held without levels.
    EXPECT_EQ(draw({Vec2(1080, 1920), Vec2(300, 500)}), draw({Vec2(300, 500)}));
}

// A style's face array holds the faces in play; one coming into play later
// loads it again with those held before, each face on a layer of its own,
// and the texture counts as changed (its name may come back for it).
TEST_F(RenderTest, AFaceArrayHoldsTheFacesInPlayAndTakesInNewOnes) {
    const std::string group = "Cells/Gem";
    const std::string a = group + "/gm_01_00", b = group + "/gm_01_02", c = group + "/gm_02_01";
    const auto everyFace = [&] { return std::vector<std::string>{a, b, c, group + "/gm_02_03"}; };
    TextureCache cache(log, AssetDirectory(), nullptr, nullptr);
    cache.Init();
    cache.BeginFrame(false);
    auto layers = [&](std::initializer_list<std::string> images) {
        std::vector<int> out;
        for (const std::string& image : images) out.push_back(cache.Faces(group, image, everyFace).layer);
        return out;
    };
    auto depth = [&](PictureId array) {
        GLint n = 0;
        glBindTexture(GL_TEXTURE_2D_ARRAY, array);
        glGetTexLevelParameteriv(GL_TEXTURE_2D_ARRAY, 0, GL_TEXTURE_DEPTH, &n);
        return n;
    };
    const bool sizesReadable = epoxy_is_desktop_gl();
    cache.HoldFaces(group, {a, b});
    EXPECT_EQ(layers({a, b, c}), (std::vector<int>{0, 1, -1}));
    if (sizesReadable) {
        EXPECT_EQ(depth(cache.Faces(group, a, everyFace).array), 2);
    }
    const long changes = cache.changes();
    cache.HoldFaces(group, {b});  // held already: nothing loads
    EXPECT_EQ(cache.changes(), changes);
    cache.HoldFaces(group, {a, c});
    EXPECT_GT(cache.changes(), changes);
    EXPECT_EQ(layers({a, b, c}), (std::vector<int>{0, 1, 2}));
    if (sizesReadable) {
        EXPECT_EQ(depth(cache.Faces(group, a, everyFace).array), 3);
    }
    // The next board (a new scene) holds just its own, with no face of the
    // one before, even where a picture loaded first in that frame; the same
    // faces again load nothing.
    cache.BeginFrame(true);
    cache.Picture("Main/1/bar_back", Vec2(0));
    cache.HoldFaces(group, {b, c});
    EXPECT_EQ(layers({a, b, c}), (std::vector<int>{-1, 0, 1}));
    const long held = cache.changes();
    cache.BeginFrame(true);
    cache.HoldFaces(group, {b, c});
    EXPECT_EQ(cache.changes(), held);
}

// A backdrop drawn magnified, of which the screen shows no more than its
// middle half, is held as that half only: a quarter of the memory.
TEST_F(RenderTest, ABackdropSeenInItsMiddleIsHeldAsThatHalf) {
    const std::string image = "Main/1/play_back";  // 1080 x 1920
    const Vec2 magnified(1347, 2395);
    struct Case {
        const char* what;
        Vec2 drawn, seenMin, seenMax;
        Vec2 scale, offset;
        GLint width, height;  // held
        GLint wholeWidth = 1080, wholeHeight = 1920;  // held whole
    };
    const Case cases[] = {
        {"middle both ways", magnified, Vec2(0.3f), Vec2(0.7f), Vec2(2), Vec2(-0.5f), 540, 960},
        {"beyond the middle across", magnified, Vec2(0.1f, 0.3f), Vec2(0.7f), Vec2(1, 2), Vec2(0, -0.5f), 1080, 960},
        // Bilinear sampling at a coordinate reads the texel beside it too.
        {"at the edge of the middle", magnified, Vec2(0.25f), Vec2(0.7f), Vec2(1), Vec2(0), 1080, 1920},
        {"all of it", magnified, Vec2(0), Vec2(1), Vec2(1), Vec2(0), 1080, 1920},
        // Held halved, drawn at that size, its middle is a quarter of that.
        {"drawn at half its size", Vec2(540, 960), Vec2(0.3f), Vec2(0.7f), Vec2(2), Vec2(-0.5f), 270, 480, 540, 960},
        // Drawn smaller otherwise it has mipmap levels, which show all of it.
        {"drawn smaller", Vec2(700, 1200), Vec2(0.3f), Vec2(0.7f), Vec2(1), Vec2(0), 1080, 1920},
    };
    const bool sizesReadable = epoxy_is_desktop_gl();  // ES 3.0 has no glGetTexLevelParameteriv
    auto heldSize = [&](PictureId id) {
        GLint w = 0, h = 0;
        glBindTexture(GL_TEXTURE_2D, id);
        glGetTexLevelParameteriv(GL_TEXTURE_2D, 0, GL_TEXTURE_WIDTH, &w);
        glGetTexLevelParameteriv(GL_TEXTURE_2D, 0, GL_TEXTURE_HEIGHT, &h);
        return std::make_pair(w, h);
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TextureCache cache(log, AssetDirectory(), nullptr, nullptr);
        cache.Init();
        cache.BeginFrame(false);
        const PicturePart part = cache.PictureSeen(image, c.drawn, c.seenMin, c.seenMax);
        ASSERT_NE(part.id, cache.white());
        EXPECT_EQ(part.scale, c.scale);
        EXPECT_EQ(part.offset, c.offset);
        if (sizesReadable) {
            EXPECT_EQ(heldSize(part.id), std::make_pair(c.width, c.height));
        }
        // Seen further out later, it comes back whole: in a texture of its
        // own where a part was held, which draws gathered before in the
        // frame still sample until the next.
        const PicturePart wider = cache.PictureSeen(image, c.drawn, Vec2(0.05f), Vec2(0.95f));
        const bool wasPart = c.scale != Vec2(1);
        EXPECT_EQ(wider.id != part.id, wasPart);
        EXPECT_EQ(wider.scale, Vec2(1));
        EXPECT_EQ(wider.offset, Vec2(0));
        if (sizesReadable) {
            EXPECT_EQ(heldSize(wider.id), std::make_pair(c.wholeWidth, c.wholeHeight));
            EXPECT_EQ(heldSize(part.id), std::make_pair(c.width, c.height));
        }
        cache.BeginFrame(false);
        EXPECT_EQ(glIsTexture(part.id) == GL_TRUE, !wasPart);
    }
}

// Held as its middle half, a backdrop shows what it shows held whole, but
// for the last bit of a sample's weight where it falls on a step: one level
// of one channel, along a few rows or columns at most.
TEST_F(RenderTest, ABackdropHeldWhereItShowsLooksAsIfHeldWhole) {
    std::string error;
    auto draw = [&](const std::vector<Vec2>& places) {
        MemoryStore pictureStore;
        Engine pictureEngine(log, pictureStore, 3);
        Engine& engine = pictureEngine;
        auto backend = OpenOffscreenWindow(log, error);
        if (!backend) return std::vector<std::uint8_t>{};
        RegisterAssetManifest(engine.resources, AssetDirectory(), log);
        GameObject* camera = engine.CreateObject("Camera");
        camera->localPosition = Vec3(0, 0, -10);
        camera->AddComponent<Camera>();
        // 10.8 x 19.2 units, half as large again: some 1350 x 2400 pixels.
        GameObject* back = engine.CreateObject("Back");
        back->localScale = Vec3(1.5f, 1.5f, 1);
        back->AddComponent<SpriteRenderer>()->sprite = engine.resources.Load<Sprite>("Main/1/play_back");
        for (Vec2 at : places) {
            back->localPosition = Vec3(at, 0);
            backend->DrawOnce(engine);
        }
        return backend->Capture();
    };
    // Shown first with its lower left part on screen, it is held whole.
    const Vec2 aside(3, 3), middlePlace(0, 0.4f);
    const std::vector<std::uint8_t> whole = draw({aside, middlePlace});
    if (whole.empty()) GTEST_SKIP() << "no OpenGL context here: " << error;
    // Channels that differ, and by how much at most.
    auto difference = [](const std::vector<std::uint8_t>& a, const std::vector<std::uint8_t>& b) {
        std::pair<std::size_t, int> d{0, 0};
        for (std::size_t i = 0; i < a.size() && i < b.size(); ++i) {
            const int by = std::abs(int(a[i]) - int(b[i]));
            d.first += by != 0;
            d.second = std::max(d.second, by);
        }
        return d;
    };
    const std::vector<std::uint8_t> middle = draw({middlePlace});
    ASSERT_EQ(middle.size(), whole.size());
    const auto [differing, most] = difference(whole, middle);
    EXPECT_LE(most, 1);
    EXPECT_LT(differing, whole.size() / 4 / 200) << "over half a percent of the pixels";
    // Moved so that more of it shows, it is held whole again: no difference.
    const auto [movedDiffering, movedMost] = difference(draw({middlePlace, aside}), draw({aside}));
    EXPECT_EQ(movedDiffering, 0u) << "by up to " << movedMost;
}

}  // namespace
}  // namespace twinpath
