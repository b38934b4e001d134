// Pause through the player's controls (the top bar's button, P, Space,
// Escape, the app leaving the screen): the board is not drawn, the clock
// and the sounds hold, and the game goes on from the same figure. And the
// tap that cuts the opening flight short.

#include <functional>
#include <string>

#include "board/PathFollower.h"
#include "play/BoardCursor.h"
#include "render/DrawListBuilder.h"
#include "tests/play/PlayFixture.h"
#include "tests/support/Need.h"

namespace twinpath {
namespace {

// Glyphs of one fixed size: the texts are drawn, what matters is the world.
class PlainGlyphs : public GlyphAtlas {
public:
    GlyphBox Glyph(char32_t, int, bool) override { return {10, {0, 0}, {8, 12}, {0, 0}, {1, 1}}; }
    float Ascent(int) override { return 12; }
    float LineHeight(int) override { return 16; }
    bool ok() const override { return true; }
    void SetScale(float) override {}
    long generation() const override { return 0; }
    PictureId picture() const override { return 1; }
};

// One id per picture name, so a draw tells which picture it shows.
class NamedPictures : public PictureSource {
public:
    PictureId Picture(const std::string& image, Vec2) override {
        auto it = ids.find(image);
        if (it == ids.end()) it = ids.emplace(image, static_cast<PictureId>(ids.size() + 10)).first;
        return it->second;
    }
    PictureId ClearPicture() override { return 2; }
    FaceLayer Faces(const std::string&, const std::string&, const std::function<std::vector<std::string>()>&) override {
        return {3, 0};
    }
    GlyphAtlas& Glyphs() override { return glyphs; }
    std::string NameOf(PictureId id) const {
        for (const auto& [name, got] : ids)
            if (got == id) return name;
        return "";
    }
    std::map<std::string, PictureId> ids;
    PlainGlyphs glyphs;
};

// The sounds as the platform holds them.
class HoldingAudio : public RecordingAudio {
public:
    void SetPaused(bool paused) override { held = paused; }
    bool held = false;
};

class PauseTest : public PlayFixture {
protected:
    void SetUp() override {
        PlayFixture::SetUp();
        engine.SetAudio(&sounds);
    }
    // The engine, and a game it may end paused, outlive this fixture's sounds.
    void TearDown() override { engine.SetAudio(&audio); }

    // What the screen would show of the world: cube instances, and the
    // pictures of the other world draws.
    struct World {
        std::size_t cubes = 0;
        std::vector<std::string> others;
    };
    World Drawn() {
        DrawList list;
        DrawListBuilder builder(pictures);
        builder.Build(engine, static_cast<int>(engine.screenSize.x), static_cast<int>(engine.screenSize.y), list);
        World w;
        for (const DrawItem& d : list.items) {
            if (!d.world) continue;
            if (d.mesh == Mesh::Cube)
                w.cubes += d.count;
            else
                w.others.push_back(pictures.NameOf(d.picture));
        }
        return w;
    }
    void Key(const std::string& name) {
        Frame([&] { feeder.Key(name); });
    }

    HoldingAudio sounds;
    NamedPictures pictures;
};

TEST_F(PauseTest, PauseHidesTheBoardAndHoldsTheClockAndSounds) {
    auto key = [this](const char* name) { return [this, name] { Key(name); }; };
    auto tap = [this](const char* path) { return [this, path] { TapPath(path); }; };
    struct Case {
        const char* what;
        std::function<void()> pause, resume;
    };
    const Case cases[] = {
        {"the top bar's button, then Resume", tap(HudPath::PbPause), tap(HudPath::PbResume)},
        {"P twice", key("P"), key("P")},
        {"Space twice", key("Space"), key("Space")},
        {"Escape twice", key("Escape"), key("Escape")},
        {"Escape, then Resume", key("Escape"), tap(HudPath::PbResume)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        StartGame(0, 0);
        Run(1.5f);
        const World before = Drawn();
        ASSERT_GT(before.cubes, 0u);
        const std::size_t played = sounds.played.size();

        c.pause();
        ASSERT_TRUE(play->view().PauseFlag);
        EXPECT_TRUE(Shown(HudPath::PausePanel));
        const float clock = play->view().CurrentRunTime;
        const std::string shown = TextAt(HudPath::TimeText);
        EXPECT_TRUE(sounds.held);
        // A sound the board asked for meanwhile waits.
        PlayStatus::PlaySoundIdx = PlayScript::SD_Hint;
        Run(5.0f);
        EXPECT_EQ(play->view().CurrentRunTime, clock);
        EXPECT_EQ(TextAt(HudPath::TimeText), shown);
        EXPECT_EQ(sounds.played.size(), played);
        const World paused = Drawn();
        EXPECT_EQ(paused.cubes, 0u);
        for (const std::string& picture : paused.others)
            EXPECT_NE(picture.find("play_back"), std::string::npos) << "drawn while paused: " << picture;
        // Taps on the board's place reach nothing.
        TapAt(engine.screenSize / 2.0f);
        EXPECT_EQ(BoardStatics::SeledCount, 0);

        c.resume();
        EXPECT_FALSE(play->view().PauseFlag);
        EXPECT_FALSE(Shown(HudPath::PausePanel));
        EXPECT_FALSE(engine.paused());
        EXPECT_FALSE(sounds.held);
        EXPECT_EQ(Drawn().cubes, before.cubes);
        Run(1.0f);
        // The clock goes on from where it stood (give or take the frames
        // of the taps themselves).
        EXPECT_NEAR(play->view().CurrentRunTime, clock + 1.0f, 0.1f);
        PlayStatus::PlaySoundIdx = 0;
    }
}

// The app leaves the screen (a call, the home button): back, the game
// waits on the pause panel; an ended game or its panel is left alone.
TEST_F(PauseTest, TheAppBackFromTheBackgroundFindsThePausePanel) {
    struct Case {
        const char* what;
        std::function<void()> arrange;
        bool panel;
    };
    const Case cases[] = {
        {"during play", [this] { StartGame(0, 1); }, true},
        {"during the opening",
         [this] {
             LoadGame(2, 3);
             Run(1.0f);
         },
         true},
        {"on the time-up panel",
         [this] {
             StartGame(1, 0);
             PlayStatus::DefMaxRunTime = play->view().CurrentRunTime + 0.2f;
             ASSERT_TRUE(RunUntil([&] { return Shown(HudPath::OverPanel); }, 3));
         },
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        c.arrange();
        const float clock = play->view().CurrentRunTime;
        const int step = play->view().RunStep;
        // As the platform does it: sounds held, then the game told.
        sounds.SetPaused(true);
        engine.NotifyBackground(true);
        Run(3.0f);
        sounds.SetPaused(false);
        engine.NotifyBackground(false);
        Run(2.0f);
        EXPECT_EQ(play->view().PauseFlag, c.panel);
        EXPECT_EQ(Shown(HudPath::PausePanel), c.panel);
        EXPECT_EQ(play->view().CurrentRunTime, clock);
        if (!c.panel) {
            EXPECT_FALSE(engine.paused());
            continue;
        }
        EXPECT_TRUE(sounds.held) << "the sounds play on under the pause panel";
        EXPECT_EQ(Drawn().cubes, 0u);
        EXPECT_EQ(play->view().RunStep, step);
        TapPath(HudPath::PbResume);
        EXPECT_FALSE(engine.paused());
        EXPECT_FALSE(sounds.held);
        Run(0.5f);
        if (play->view().StartRunFlag) {
            EXPECT_GT(play->view().CurrentRunTime, clock);
        }
    }
}

// From the pause panel: Restart deals the same level afresh, Menu leaves;
// either way the next scene runs, unpaused and with its sounds.
TEST_F(PauseTest, RestartAndMenuLeaveThePausedGame) {
    for (const char* button : {HudPath::PbRestart, HudPath::PbMenu}) {
        SCOPED_TRACE(button);
        StartGame(2, 4);
        const long loads = engine.sceneLoads();
        Key("P");
        ASSERT_TRUE(play->view().PauseFlag);
        Run(0.5f);  // the panel's lock-out
        TapPath(button);
        ASSERT_TRUE(RunUntil([&] { return engine.sceneLoads() != loads; }, 1));
        EXPECT_EQ(engine.activeSceneName(), button == HudPath::PbRestart ? SceneName::MainGameR : SceneName::Menu);
        EXPECT_FALSE(engine.paused());
        EXPECT_FALSE(sounds.held);
        Run(0.5f);
        if (button == HudPath::PbRestart) {
            EXPECT_EQ(SelectionState::SelLevel, 4);
            EXPECT_FALSE(play->view().PauseFlag);
            EXPECT_FALSE(play->view().StartRunFlag);  // a new opening
        }
    }
}

// Space is the board cursor's while it shows (a pick) and a focused
// button's on the panel (its press); only otherwise does it pause.
TEST_F(PauseTest, SpaceGoesToTheCursorAndToAFocusedButtonFirst) {
    StartGame(0, 0);
    Key("Right");
    ASSERT_TRUE(Need<BoardCursor>(play->gameObject()).shown());
    Key("Space");
    EXPECT_FALSE(play->view().PauseFlag);
    EXPECT_EQ(BoardStatics::SeledCount, 1);
    Key("P");
    ASSERT_TRUE(play->view().PauseFlag);
    Run(0.5f);  // the panel's lock-out
    Key("Tab");
    Key("Down");
    ASSERT_NE(engine.uiFocus.focused(), nullptr);
    EXPECT_EQ(engine.uiFocus.focused()->gameObject()->Path(), HudPath::PbRestart);
    const long loads = engine.sceneLoads();
    Key("Space");
    ASSERT_TRUE(RunUntil([&] { return engine.sceneLoads() != loads; }, 1));
    EXPECT_EQ(engine.activeSceneName(), SceneName::MainGame);
    EXPECT_FALSE(engine.paused());
    // With nothing focused and no cursor, Space pauses and resumes.
    Run(0.5f);
    Key("Space");
    EXPECT_TRUE(play->view().PauseFlag);
    Key("Space");
    EXPECT_FALSE(play->view().PauseFlag);
}

// Every cube of the board on its cell, whole and facing the player, with no
// flight left; "" when so.
std::string Landed(MakeCube& board) {
    std::string off;
    for (int y = 0; y < board.view().ExtDefMaxY; ++y)
        for (int x = 0; x < BoardStatics::DefMaxX; ++x) {
            const cCells& c = board.view().Cells[x][y];
            if (!IsTileIdx(c.Idx) || !c.Cobj) continue;
            const GameObject& cube = *c.Cobj;
            bool bad = glm::distance(cube.position(), c.NewPos) > 1e-4f;
            bad = bad || glm::distance(cube.localScale, board.view().MastScale) > 1e-5f;
            bad = bad || (cube.rotation() * Vec3(0, 0, 1)).z > -0.9999f;
            for (const PathFollower* f : cube.GetComponents<PathFollower>()) bad = bad || f->FlyingIn();
            if (const auto* r = cube.GetComponent<MeshRenderer>()) bad = bad || !r->enabled;
            if (bad) off += " " + cube.name();
        }
    return off;
}

TEST_F(PauseTest, ATapBeforeTheClockLandsTheCubesAtOnce) {
    struct Case {
        const char* what;
        int mode, level;
        float tapAt;     // seconds after the scene start
        float clockAt;   // when the clock then starts, at the latest
    };
    // The start sound comes at 0.75 s and the clock 0.7 s after the board is
    // ready; without a tap the board is ready at 3.75 s.
    const Case cases[] = {
        {"Easy, at once", 0, 0, 0.2f, 0.75f + 0.7f},
        {"Easy, mid-flight", 0, 0, 2.0f, 2.0f + 0.7f},
        {"relax with walls", 2, 299, 1.5f, 1.5f + 0.7f},
        {"challenge", 1, 40, 3.0f, 3.0f + 0.7f},
        {"modern Hard", 0, 2, 1.0f, 1.0f + 0.7f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        LoadGame(c.mode, c.level, 0, std::string(c.what).find("modern") != std::string::npos);
        const double loaded = engine.time.time;
        while (engine.time.time - loaded < c.tapAt) Frame();
        ASSERT_FALSE(PlayStatus::ReadyRunFlag);
        // The middle of the screen is the board's, whatever lies there now.
        TapAt(engine.screenSize / 2.0f);
        EXPECT_TRUE(PlayStatus::ReadyRunFlag);
        EXPECT_EQ(Landed(*board), "");
        EXPECT_EQ(BoardStatics::SeledCount, 0) << "the tap picked a tile";
        EXPECT_FALSE(play->view().StartRunFlag);
        ASSERT_TRUE(RunUntil([&] { return play->view().StartRunFlag; }, 5));
        const double clockAt = engine.time.time - loaded;
        EXPECT_LE(clockAt, c.clockAt + 4 * kStep);
        EXPECT_GE(clockAt, c.clockAt - kStep);
        // The board plays as after any opening.
        Run(0.2f);
        EXPECT_TRUE(TapRememberedPair());
        Run(0.5f);
        EXPECT_EQ(Landed(*board), "");
    }
}

// A press on the HUD during the opening is the HUD's; without any tap the
// opening runs its whole length.
TEST_F(PauseTest, OnlyATapOnTheBoardCutsTheOpeningShort) {
    LoadGame(0, 0);
    const double loaded = engine.time.time;
    Run(1.0f);
    TapPath(HudPath::BestText);  // a label on the bar: the bar's
    TapPath(HudPath::BottomBack);
    EXPECT_FALSE(PlayStatus::ReadyRunFlag);
    EXPECT_FALSE(play->view().PauseFlag);
    ASSERT_TRUE(RunUntil([&] { return play->view().StartRunFlag; }, 6));
    EXPECT_GE(engine.time.time - loaded, 3.75 + 0.7 - kStep);
}

}  // namespace
}  // namespace twinpath
