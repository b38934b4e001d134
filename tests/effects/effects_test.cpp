// The path line, the movers and faders, the spin, the explosion spawner and
// the end-of-game effects, frame by frame.

#include <gtest/gtest.h>

#include <cmath>

#include "effects/DrawLineProc.h"
#include "effects/FinalProc.h"
#include "effects/FreeMoveScript.h"
#include "effects/MoveUpScript.h"
#include "effects/ObjFadeoutScript.h"
#include "effects/SelfRotate.h"
#include "effects/ExplosionSpawner.h"
#include "engine/Engine.h"
#include "resources/AssetManifest.h"
#include "scenes/Scenes.h"
#include "state/CrossSceneState.h"
#include "state/GameNames.h"
#include "tests/support/GameEngine.h"
#include "tests/support/Need.h"

namespace twinpath {
namespace {

// Engine harness the tests below run in: a test builds objects, advances the engine by whole
// frames and then reads component state. log and store are declared ahead of engine because engine
// is built from them, so they are constructed first and destroyed last. A derived fixture that
// overrides SetUp has to call this one to keep the log quiet.
class EffectsTest : public ::testing::Test {
protected:
    void SetUp() override { log.SetQuiet(true); }
    // With the default step of 1/60 s, Frames(30) is half a second of game time. Tests of slower
    // rates pass their own dt.
    void Frames(int n, float dt = 1.0f / 60) {
        for (int i = 0; i < n; ++i) engine.Frame(dt);
    }
    GameObject* SpriteObject(const std::string& name) {
        GameObject* o = engine.CreateObject(name);
        o->AddComponent<SpriteRenderer>();
        return o;
    }
    Log log;
    MemoryStore store;
    Engine engine{log, store};
};

// ---- path line ----

class DrawLineTest : public EffectsTest {
protected:
    // The four line objects carry the names listed in DrawLineProc and exist before the first
    // frame runs, so they are there when the script starts.
    void SetUp() override {
        EffectsTest::SetUp();
        for (int i = 0; i < 4; ++i) {
            lines[i] = engine.CreateObject(DrawLineProc::LineObjectNames[i])->AddComponent<LineRenderer>();
            // Both ends begin at 9, so the zeros checked later can only come from the script's
            // idle reset and not from a fresh component's defaults.
            lines[i]->positions = {Vec3(9), Vec3(9)};
        }
        scripts = engine.CreateObject(ObjectPath::Scripts);
        proc = scripts->AddComponent<DrawLineProc>();
        engine.Frame(1.0f / 60);  // start, and the first idle reset
    }
    // Sends the four corner points first and the time last, since the last message starts the
    // line. The handlers run inside the call, so a test can read v1 before any frame has passed.
    void Send(const Vec3 (&p)[4], float time) {
        const char* names[4] = {Msg::SetLine0, Msg::SetLine1, Msg::SetLine2, Msg::SetLine3};
        for (int i = 0; i < 4; ++i) scripts->SendMessage(names[i], p[i]);
        scripts->SendMessage(Msg::StartLine, time);
    }
    LineRenderer* lines[4] = {};
    GameObject* scripts = nullptr;
    DrawLineProc* proc = nullptr;
};

TEST_F(DrawLineTest, FirstFrameParksTheLinesAtTheOrigin) {
    // A negative time means no line is running. The single frame in SetUp has already done the
    // reset checked here.
    EXPECT_LT(proc->DrawLineTime, 0);
    for (LineRenderer* l : lines) {
        EXPECT_EQ(l->startWidth, 0.0f);
        EXPECT_EQ(l->positions[0], Vec3(0));
        EXPECT_EQ(l->positions[1], Vec3(0));
    }
}

TEST_F(DrawLineTest, ThreeSegmentsThinPerFrameThenVanish) {
    const Vec3 p[4] = {{-1, 0, 0}, {-1, 1, 0}, {1, 1, 0}, {1, 0, 0}};
    Send(p, 0.45f);
    EXPECT_EQ(proc->v1, Vec3(-1, 1, -0.04f));  // nearer the camera
    int shown = 0;
    // The time of 0.45 s lasts 27 frames of 1/60 s. Thinning alone would still leave 0.15 - 27 *
    // 0.004 = 0.042 at that point, so a width of 0 means that the time ran out. The bound of 40
    // only keeps the loop finite.
    for (int f = 1; f <= 40; ++f) {
        engine.Frame(1.0f / 60);
        if (lines[0]->startWidth == 0.0f) break;
        ++shown;
        EXPECT_NEAR(lines[0]->startWidth, 0.15f - 0.004f * f, 1e-5f) << f;
        EXPECT_EQ(lines[2]->endWidth, lines[0]->startWidth);
    }
    EXPECT_EQ(shown, 26);  // the 27th frame runs the time out and hides the line
    EXPECT_EQ(lines[0]->startWidth, 0.0f);
    for (LineRenderer* l : lines) EXPECT_EQ(l->positions[1], Vec3(0));
}

TEST_F(DrawLineTest, SegmentsJoinThePointsAndTheFourthStaysParked) {
    // Neighbours: first tile twice, second tile twice.
    const Vec3 a(-0.3f, 0.2f, 0), b(0.0f, 0.2f, 0);
    const Vec3 p[4] = {a, a, b, b};
    Send(p, 0.45f);
    engine.Frame(1.0f / 60);
    const Vec3 za(a.x, a.y, -0.04f), zb(b.x, b.y, -0.04f);
    EXPECT_EQ(lines[0]->positions[0], za);
    EXPECT_EQ(lines[0]->positions[1], za);  // zero length
    EXPECT_EQ(lines[1]->positions[0], za);
    EXPECT_EQ(lines[1]->positions[1], zb);  // the visible one
    EXPECT_EQ(lines[2]->positions[0], zb);
    EXPECT_EQ(lines[2]->positions[1], zb);
    EXPECT_EQ(lines[3]->positions[0], Vec3(0));
    EXPECT_EQ(lines[3]->positions[1], Vec3(0));
}

TEST_F(DrawLineTest, SlowFramesKeepMoreWidthAndARestartIsFull) {
    const Vec3 p[4] = {Vec3(0), Vec3(1), Vec3(2), Vec3(3)};
    Send(p, 0.45f);
    float last = 0;
    for (int f = 0; f < 20; ++f) {
        // At 0.1 s a frame the time goes 0.35, 0.25, 0.15, 0.05, -0.05: four visible frames, and
        // the fifth hides the line. Width is lost per frame and not per second, so the last
        // visible width is 0.134.
        engine.Frame(0.1f);
        if (lines[0]->startWidth == 0.0f) break;
        last = lines[0]->startWidth;
    }
    EXPECT_NEAR(last, 0.15f - 4 * 0.004f, 1e-5f);  // four frames shown at 10 per second
    Send(p, 0.45f);
    Frames(5);
    // Sent again while the previous line is still showing. Five frames have thinned it to 0.13, so
    // 0.146 after the next frame proves that the width went back to 0.15 instead of carrying on to
    // 0.126.
    Send(p, 0.45f);
    engine.Frame(1.0f / 60);
    EXPECT_NEAR(lines[0]->startWidth, 0.146f, 1e-5f);
}

// ---- movers, faders, spin ----

TEST_F(EffectsTest, FadeoutWaitsFadesPerFrameAndGoesOnTime) {
    for (float fps : {60.0f, 30.0f, 24.0f}) {
        GameObject* o = SpriteObject("Fade");
        auto* sprite = o->GetComponent<SpriteRenderer>();
        o->AddComponent<ObjFadeoutScript>();
        const float dt = 1.0f / fps;
        // Time is counted from the end of the object's first frame, not from its creation, hence
        // the extra dt.
        const double started = engine.time.gameTime + dt;
        int firstFadeFrame = -1;
        float previous = 1.0f;
        int frames = 0;
        // At 60 frames a second 1.5 s is about 90 frames, so the cap of 400 is reached only if the
        // object never goes.
        while (!o->destroyed() && frames < 400) {
            engine.Frame(dt);
            ++frames;
            if (o->destroyed()) break;
            if (sprite->color.a < 1.0f && firstFadeFrame < 0) firstFadeFrame = frames;
            // The step is checked only while there was alpha left to lose. The fade takes about
            // ten frames, after which the object lives on invisible until its 1.5 s are up, with
            // no further change to compare.
            if (firstFadeFrame > 0 && previous > 0.0f) {
                // Below 0.01 the alpha snaps to 0.
                const float expected = previous - 0.1f < 0.01f ? previous : 0.1f;
                EXPECT_NEAR(previous - sprite->color.a, expected, 1e-4f) << fps;
            }
            previous = sprite->color.a;
        }
        // Opaque for half a second (within a frame), then 0.1 per frame.
        EXPECT_NEAR((firstFadeFrame - 1) * dt, 0.5f, dt * 1.01f) << fps;
        // Gone 1.5 s after it started, within a frame, at any rate.
        EXPECT_NEAR(engine.time.gameTime - started, 1.5, dt * 1.01) << fps;
    }
}

TEST_F(EffectsTest, MoveUpWaitsThenRisesAndFades) {
    GameObject* o = SpriteObject("inc_20");
    o->localPosition = Vec3(0.5f, -1.0f, -0.05f);
    auto* sprite = o->GetComponent<SpriteRenderer>();
    auto* up = o->AddComponent<MoveUpScript>();
    Frames(15);  // 0.25 s
    // The target lies 30 units above the start (-1 + 30 = 29), far more than the object covers.
    // The movement time ends the rise, not arrival at the target.
    EXPECT_EQ(up->NewPosition, Vec3(0.5f, 29.0f, -0.05f));
    EXPECT_NEAR(o->localPosition.y, -1.0f, 1e-6f);
    EXPECT_EQ(sprite->color.a, 1.0f);
    Frames(30);  // half a second of movement
    // Tolerances allow two frames of error: 2/60 units at one unit a second, and 2.5/60 of alpha
    // at 1.25 a second.
    EXPECT_NEAR(o->localPosition.y, -1.0f + 0.5f, 2.0f / 60);
    EXPECT_NEAR(sprite->color.a, 1.0f - 1.25f * 0.5f, 2.5f / 60);
    Frames(20);  // invisible after 0.8 s of it (within a frame or two)
    EXPECT_EQ(sprite->color.a, 0.0f);
    Frames(120);
    // Rose for its 1.5 s at one unit per second, then stands still.
    EXPECT_NEAR(o->localPosition.y, 0.5f, 2.0f / 60);
    const float y = o->localPosition.y;
    Frames(30);
    EXPECT_EQ(o->localPosition.y, y);
    EXPECT_FALSE(o->destroyed());
    EXPECT_FLOAT_EQ(o->localPosition.x, 0.5f);
}

TEST_F(EffectsTest, FreeMoveGlidesFromItsSecondFrameAndLandsExactly) {
    GameObject* o = engine.CreateObject("Glider");
    auto* move = o->AddComponent<FreeMoveScript>();
    move->NewPosition = Vec3(3, 0, 0);
    // The first frame leaves the object in place. After that it covers 0.15 per 0.1 s frame, or
    // 1.5 units a second, so ten more frames reach 1.5.
    engine.Frame(0.1f);
    EXPECT_EQ(o->position(), Vec3(0));
    Frames(10, 0.1f);
    EXPECT_NEAR(o->position().x, 1.5f, 1e-4f);
    Frames(20, 0.1f);
    // Twenty moving frames cover the 3 units and the other ten are surplus. The exact comparison
    // therefore fails if the glide overshoots or stops just short.
    EXPECT_EQ(o->position(), Vec3(3, 0, 0));
    // A later target is followed.
    move->NewPosition = Vec3(3, -0.3f, 0);
    engine.Frame(0.1f);
    EXPECT_NEAR(o->position().y, -0.15f, 1e-5f);

    GameObject* still = engine.CreateObject("Still");
    still->localPosition = Vec3(1, 2, 3);
    // Target equals position, so the move has zero length. A direction computed by dividing by
    // that length would give NaN, which never compares equal.
    still->AddComponent<FreeMoveScript>()->NewPosition = Vec3(1, 2, 3);
    Frames(10);
    EXPECT_EQ(still->position(), Vec3(1, 2, 3));
}

TEST_F(EffectsTest, SelfRotateTurnsAboutItsNegativeZ) {
    GameObject* o = engine.CreateObject("Wheel");
    o->AddComponent<SelfRotate>();
    Frames(90);  // 1.5 s: 15 degrees clockwise seen from the camera
    const Vec3 x = o->localRotation * Vec3(1, 0, 0);
    // Ten degrees a second for 1.5 s. The angle is negative because atan2 counts anticlockwise as
    // positive.
    EXPECT_NEAR(std::atan2(x.y, x.x), glm::radians(-15.0f), 1e-3f);
    EXPECT_NEAR(x.z, 0.0f, 1e-5f);
}

// ---- explosions and the end of a game ----

TEST_F(EffectsTest, ExplosionCopiesTheTemplateAndDropsTheCopy) {
    GameObject* holder = engine.CreateObject("Effects");
    auto* spawner = holder->AddComponent<SpecialEffectsScript>();
    GameObject* fire = engine.CreateObject("fireEffect", holder);
    // The template is inactive, yet the copy has to come out active and playing, as checked below.
    fire->SetActive(false);
    auto* tmpl = fire->AddComponent<ParticleSystem>();
    tmpl->startLifetime = 0.5f;
    tmpl->burstCount = 7;
    spawner->fireEffect = tmpl;
    EXPECT_EQ(SpecialEffectsScript::Instance, spawner);

    ParticleSystem* copy = spawner->instantiate(tmpl, Vec3(0, 0, 0.5f));
    ASSERT_NE(copy, nullptr);
    EXPECT_NE(copy, tmpl);
    EXPECT_EQ(copy->burstCount, 7);
    EXPECT_EQ(copy->gameObject()->position(), Vec3(0, 0, 0.5f));
    EXPECT_TRUE(copy->isPlaying());
    EXPECT_TRUE(copy->gameObject()->activeInHierarchy());
    // The lifetime of 0.5 s is 30 frames. The copy must still be there after 29 and be gone after
    // 32, which leaves room for rounding at the boundary.
    Frames(29);
    EXPECT_FALSE(copy->gameObject()->destroyed());
    Frames(3);
    EXPECT_TRUE(copy->gameObject()->destroyed());
    EXPECT_FALSE(fire->destroyed());
    // No template, no explosion.
    EXPECT_EQ(spawner->instantiate(nullptr, Vec3(0)), nullptr);
}

TEST_F(EffectsTest, SpawnerLetsGoOfItsInstanceWhenItsObjectGoes) {
    GameObject* a = engine.CreateObject("A");
    auto* first = a->AddComponent<SpecialEffectsScript>();
    EXPECT_EQ(SpecialEffectsScript::Instance, first);
    GameObject* b = engine.CreateObject("B");
    // The newest spawner takes over Instance as soon as it is added, with a log line about the
    // clash. Destroying a spawner clears Instance only if it still points to that one.
    auto* second = b->AddComponent<SpecialEffectsScript>();
    EXPECT_TRUE(log.Contains("Multiple instances of SpecialEffectsHelper!"));
    EXPECT_EQ(SpecialEffectsScript::Instance, second);
    // The replaced one going leaves the current one alone.
    engine.Destroy(a);
    EXPECT_EQ(SpecialEffectsScript::Instance, second);
    engine.Destroy(b);
    EXPECT_EQ(SpecialEffectsScript::Instance, nullptr);
}

// Runs the end-of-game effects in the real main scene. If the effects object isn't found, the
// fatal assertion in SetUp makes gtest skip the test body, so tests can use the pointer unchecked.
class GameEffectsTest : public EffectsTest {
protected:
    void SetUp() override {
        EffectsTest::SetUp();
        PrepareGameEngine(engine, log);
        engine.LoadSceneNow(SceneName::MainGame);
        engine.Frame(1.0f / 60);
        effects = engine.scene().Find(ObjectPath::Effects);
        ASSERT_NE(effects, nullptr);
    }
    int Count(const std::string& name) {
        int n = 0;
        engine.scene().ForEach([&](GameObject& o) { n += o.name() == name; });
        return n;
    }
    GameObject* effects = nullptr;
};

TEST_F(GameEffectsTest, ReplayedSceneFindsItsOwnSpawnerAndLogsNothing) {
    auto* spawner = effects->GetComponent<SpecialEffectsScript>();
    EXPECT_EQ(SpecialEffectsScript::Instance, spawner);
    for (int replay = 0; replay < 3; ++replay) {
        // The load is requested here and carried out by the following frame, unlike LoadSceneNow.
        // The spawner is then fetched again because the earlier pointer belongs to the replaced
        // scene.
        engine.LoadScene(SceneName::MainGame);
        engine.Frame(1.0f / 60);
        spawner = engine.scene().Find(ObjectPath::Effects)->GetComponent<SpecialEffectsScript>();
        EXPECT_EQ(SpecialEffectsScript::Instance, spawner);
    }
    engine.LoadSceneNow(SceneName::Menu);
    EXPECT_EQ(SpecialEffectsScript::Instance, nullptr);
    EXPECT_FALSE(log.Contains("Multiple instances of SpecialEffectsHelper!"));
}

TEST_F(GameEffectsTest, FinalTimeMessageStartsAnExplosion) {
    EXPECT_EQ(Count("fireEffect(Clone)"), 0);
    EXPECT_EQ(effects->SendMessage(Msg::CreateFinalTime, 0), 1);
    EXPECT_EQ(Count("fireEffect(Clone)"), 1);
    GameObject* burst = engine.scene().FindByName("fireEffect(Clone)");
    EXPECT_EQ(burst->position(), FinalProc::ExplosionAt);
    EXPECT_TRUE(Need<ParticleSystem>(burst).isPlaying());
    Frames(120);
    EXPECT_EQ(Count("fireEffect(Clone)"), 0);
}

TEST_F(GameEffectsTest, GameOverTextFallsToRestInView) {
    auto* proc = effects->GetComponent<FinalProc>();
    EXPECT_EQ(effects->SendMessage(Msg::CreateGameOver, 0), 1);
    GameObject* text = proc->resobj[0];
    ASSERT_NE(text, nullptr);
    GameObject* picture = text->Find("Text");
    ASSERT_NE(picture, nullptr);
    auto* sprite = picture->GetComponent<SpriteRenderer>();
    ASSERT_TRUE(sprite && sprite->sprite);
    EXPECT_EQ(sprite->color, (Color{1, 1, 1, 0.5f}));
    EXPECT_TRUE(proc->StartGameOverAni);
    Camera* camera = engine.mainCamera();
    auto onScreen = [&](const Vec3& p) {
        const Vec3 s = camera->WorldToScreenPoint(p);
        return s.z > 0 && s.x >= 0 && s.y >= 0 && s.x <= engine.screenSize.x && s.y <= engine.screenSize.y;
    };
    EXPECT_FALSE(onScreen(picture->position()));  // starts above the view
    // Half a second at ten units a second is a drop of about five, so the text must start higher
    // than that, yet low enough to land within the full second.
    Frames(30);
    EXPECT_GT(text->position().y, 0.0f);
    Frames(30);
    // Down at ten units a second, then resting at height 0 in front of the
    // board and facing the camera.
    EXPECT_EQ(text->position().y, 0.0f);
    EXPECT_NEAR(text->position().z, FinalProc::GameOverTextAt.z, 1e-4f);
    EXPECT_TRUE(onScreen(picture->position()));
    EXPECT_LT(picture->position().z, 0.0f);
    EXPECT_NEAR((picture->rotation() * Vec3(0, 0, 1)).z, 1.0f, 1e-4f);

    // A second game over: two texts, only the new one falls.
    effects->SendMessage(Msg::CreateGameOver, 0);
    // resobj[0] now holds the newest text. The first is lifted to 3 by hand: were it still
    // animated, it would drop back to 0 within a third of a second.
    GameObject* second = proc->resobj[0];
    ASSERT_NE(second, text);
    text->SetPosition(Vec3(0, 3, FinalProc::GameOverTextAt.z));
    Frames(60);
    EXPECT_EQ(text->position().y, 3.0f);
    EXPECT_EQ(second->position().y, 0.0f);
    EXPECT_EQ(Count("text_gameover"), 2);
}

}  // namespace
}  // namespace twinpath
