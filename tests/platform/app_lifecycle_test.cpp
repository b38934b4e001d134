// The app's states as SDL reports them, pushed through SDL's queue on the
// offscreen window and the dummy audio device: the background (a phone's, or
// a minimised window) draws nothing and holds the sounds, focus is no app
// state, low memory frees what nothing uses, the end of the app closes the
// store.

#include <SDL.h>
#include <SDL_mixer.h>
#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <memory>
#include <string>

#include "ads/AdService.h"
#include "engine/Engine.h"
#include "engine/SqliteStore.h"
#include "platform/sdl/SdlAudio.h"
#include "platform/sdl/SdlBackend.h"
#include "resources/AssetManifest.h"
#include "scenes/Scenes.h"
#include "scenes/UiNodes.h"
#include "startup/StartScript.h"
#include "state/CrossSceneState.h"
#include "state/GameNames.h"
#include "tests/support/OffscreenWindow.h"

namespace twinpath {
namespace {

namespace fs = std::filesystem;

fs::path FreshFolder() {
    const auto* test = ::testing::UnitTest::GetInstance()->current_test_info();
    const fs::path dir = fs::path(::testing::TempDir()) /
                         ("twinpath_lifecycle_" + std::string(test->name()) + "_" + std::to_string(::getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir);
    return dir;
}

void Push(Uint32 type) {
    SDL_Event e{};
    e.type = type;
    ASSERT_EQ(SDL_PushEvent(&e), 1) << SDL_GetError();
}

void PushWindowEvent(Uint8 event) {
    SDL_Event e{};
    e.type = SDL_WINDOWEVENT;
    e.window.event = event;
    ASSERT_EQ(SDL_PushEvent(&e), 1) << SDL_GetError();
}

class AppLifecycleTest : public ::testing::Test {
protected:
    void SetUp() override {
        log.SetQuiet(true);
        ResetCrossSceneState();
        std::string error;
        backend = OpenOffscreenWindow(log, error);
        if (!backend) GTEST_SKIP() << "no OpenGL 3.3 context here: " << error;
        backend->SetFixedStep(1.0 / 60);
        audio = std::make_unique<SdlAudio>(log, AssetDirectory(), false);
        engine.SetAudio(audio.get());
        RegisterAssetManifest(engine.resources, AssetDirectory(), log);
        RegisterScenes(engine);
        engine.LoadSceneNow(SceneName::Menu);
        backend->Run(engine, feeder, 10, nullptr);
    }
    void TearDown() override {
        engine.SetAudio(nullptr);
        if (audio && audio->available()) Mix_HaltChannel(-1);
    }

    // Frames that would all be drawn: the camera moves a little in each.
    void RunMoving(int frames) {
        int n = 0;
        backend->Run(engine, feeder, frames, [&](double) {
            GameObject* cam = engine.mainCamera()->gameObject();
            cam->SetPosition(cam->position() + Vec3(++n % 2 ? 0.001f : -0.001f, 0, 0));
        });
    }
    long LinesSaying(const std::string& line) const {
        return std::count(log.Lines().begin(), log.Lines().end(), line);
    }
    bool PictureLoaded(const std::string& name) const {
        const auto names = backend->loadedPictures();
        return std::find(names.begin(), names.end(), name) != names.end();
    }
    bool ClipLoaded(const std::string& file) const {
        const auto files = audio->loadedClips();
        return std::find(files.begin(), files.end(), file) != files.end();
    }
    AudioSource* Source(const std::string& clip) {
        auto* source = engine.CreateObject("Sound " + clip)->AddComponent<AudioSource>();
        source->clip = engine.resources.Load<AudioClip>(clip);
        return source;
    }

    fs::path folder = FreshFolder();
    Log log;
    std::unique_ptr<KeyValueStore> store = SqliteStore::Open((folder / "store.db").string(), log);
    Engine engine{log, *store, 3};
    InputFeeder feeder{engine.input};
    std::unique_ptr<SdlBackend> backend;
    std::unique_ptr<SdlAudio> audio;
};

TEST_F(AppLifecycleTest, TheBackgroundDrawsNothingAndHoldsTheSoundsUntilTheAppReturns) {
    const bool sound = audio->available();
    AudioSource* music = Source("Sounds/audio_Final");
    music->loop = true;
    music->Play();
    if (sound) {
        ASSERT_EQ(Mix_Playing(-1), 1);
    }

    Push(SDL_APP_WILLENTERBACKGROUND);
    const long presented = backend->framesPresented(), gathered = backend->framesGathered();
    RunMoving(1);
    EXPECT_TRUE(backend->inBackground());
    EXPECT_TRUE(engine.paused());
    EXPECT_TRUE(audio->paused());
    RunMoving(30);
    // Not one frame gathered (no picture uploaded) or swapped, the last one
    // of a run included.
    EXPECT_EQ(backend->framesPresented(), presented);
    EXPECT_EQ(backend->framesGathered(), gathered);
    if (sound) {
        EXPECT_EQ(Mix_Paused(-1), 1);
        // A sound asked for meanwhile belongs to a moment the player missed.
        Source("Sounds/audio_Hint")->Play();
        EXPECT_EQ(Mix_Playing(-1), 1);
    }

    Push(SDL_APP_DIDENTERFOREGROUND);
    backend->Run(engine, feeder, 3, nullptr);  // a still screen, drawn once in full all the same
    EXPECT_FALSE(backend->inBackground());
    EXPECT_FALSE(engine.paused());
    EXPECT_FALSE(audio->paused());
    EXPECT_GE(backend->framesPresented(), presented + 1);
    if (sound) {
        EXPECT_EQ(Mix_Paused(-1), 0);
        EXPECT_EQ(Mix_Playing(-1), 1);
    }
}

// A window behind another still shows the game: losing the focus pauses
// nothing and brings no app-open ad. Minimised (or hidden) is the desktop's
// background, heard once however many events say so, and only the return
// from it is a return to the foreground, not the window shown at launch.
TEST_F(AppLifecycleTest, FocusIsNoAppStateAndAMinimisedWindowIsTheBackground) {
    ads::AdServiceSettings instant;
    instant.loadDelay = 0.0;
    ads::AdService service(engine, ads::AdConfig{}, instant);
    StartScript* script = StartScript::EnsureController(engine, /*loadsMenu=*/false);
    auto run = [&](double seconds) {
        backend->Run(engine, feeder, static_cast<int>(seconds * 60 + 0.5), [&](double) { service.WaitIdle(); });
    };
    const std::string background = "App State is Background", foreground = "App State is Foreground";

    // What a desktop sends once its window manager has the new window: a
    // few frames in, when the controller listens already.
    run(0.1);
    PushWindowEvent(SDL_WINDOWEVENT_SHOWN);
    PushWindowEvent(SDL_WINDOWEVENT_FOCUS_GAINED);
    run(1.4);
    EXPECT_FALSE(log.Contains("App State is"));
    EXPECT_FALSE(log.Contains("Requesting App Open ad.")) << "the first app-open request comes 2.1 s after the start";
    run(1.0);
    ASSERT_NE(script->appOpenAd, nullptr) << "no app-open ad loaded";

    PushWindowEvent(SDL_WINDOWEVENT_FOCUS_LOST);
    RunMoving(30);
    EXPECT_FALSE(engine.paused());
    EXPECT_FALSE(backend->inBackground());
    EXPECT_FALSE(audio->paused());
    PushWindowEvent(SDL_WINDOWEVENT_FOCUS_GAINED);
    run(0.5);
    EXPECT_EQ(service.Showing(), nullptr) << "an app-open ad over a game that stayed on screen";
    EXPECT_FALSE(log.Contains("App State is"));

    // X11 reports a minimised window as hidden too.
    PushWindowEvent(SDL_WINDOWEVENT_MINIMIZED);
    PushWindowEvent(SDL_WINDOWEVENT_HIDDEN);
    const long presented = backend->framesPresented();
    RunMoving(30);
    EXPECT_TRUE(backend->inBackground());
    EXPECT_TRUE(engine.pausedFor("background"));
    EXPECT_TRUE(audio->paused());
    EXPECT_EQ(backend->framesPresented(), presented);
    EXPECT_EQ(LinesSaying(background), 1);

    PushWindowEvent(SDL_WINDOWEVENT_SHOWN);
    PushWindowEvent(SDL_WINDOWEVENT_RESTORED);
    run(0.2);
    EXPECT_FALSE(backend->inBackground());
    EXPECT_FALSE(engine.pausedFor("background"));
    EXPECT_FALSE(audio->paused());
    EXPECT_GT(backend->framesPresented(), presented);
    EXPECT_EQ(LinesSaying(foreground), 1);
    ASSERT_NE(service.Showing(), nullptr) << "the return from the background shows the app-open ad";
    EXPECT_EQ(service.Showing(), script->appOpenAd);

    // A window restored from a maximised size was never away.
    service.CloseFullScreenAd();
    PushWindowEvent(SDL_WINDOWEVENT_RESTORED);
    run(0.2);
    EXPECT_EQ(LinesSaying(foreground), 1);

    // A phone says it both ways: the window minimised and the app in the
    // background, then back in the foreground and restored.
    PushWindowEvent(SDL_WINDOWEVENT_MINIMIZED);
    Push(SDL_APP_WILLENTERBACKGROUND);
    run(0.2);
    EXPECT_TRUE(backend->inBackground());
    EXPECT_EQ(LinesSaying(background), 2);
    Push(SDL_APP_DIDENTERFOREGROUND);
    PushWindowEvent(SDL_WINDOWEVENT_RESTORED);
    run(0.2);
    EXPECT_FALSE(backend->inBackground());
    EXPECT_EQ(LinesSaying(foreground), 2);
}

TEST_F(AppLifecycleTest, TheStoreIsFoldedIntoItsFileInTheBackgroundAndClosedWhenTheAppEnds) {
    const fs::path file = folder / "store.db", journal = folder / "store.db-wal";
    store->SetInt("BestScore", 4200);
    ASSERT_TRUE(fs::exists(journal));
    ASSERT_GT(fs::file_size(journal), 0u);

    Push(SDL_APP_WILLENTERBACKGROUND);
    backend->Run(engine, feeder, 2, nullptr);
    // The main file alone holds the entry now.
    EXPECT_EQ(fs::file_size(journal), 0u);
    {
        Log other;
        other.SetQuiet(true);
        EXPECT_EQ(SqliteStore::Open(file.string(), other)->GetInt("BestScore"), 4200);
    }

    Push(SDL_APP_DIDENTERFOREGROUND);
    store->SetInt("SelStyle", 3);
    Push(SDL_APP_TERMINATING);
    const long gathered = backend->framesGathered();
    backend->Run(engine, feeder, 60, nullptr);
    EXPECT_EQ(backend->framesGathered(), gathered) << "the loop must end in the frame that heard of it";
    EXPECT_FALSE(fs::exists(journal)) << "a closed store leaves no journal behind";

    // A write after the end is refused aloud and changes nothing.
    log.Clear();
    store->SetInt("SelStyle", 4);
    EXPECT_TRUE(log.Contains("not saved"));
    EXPECT_EQ(store->GetInt("BestScore", -1), -1) << "a closed store reads as empty";
    Log other;
    other.SetQuiet(true);
    auto reopened = SqliteStore::Open(file.string(), other);
    EXPECT_EQ(reopened->GetInt("BestScore"), 4200);
    EXPECT_EQ(reopened->GetInt("SelStyle"), 3);
}

TEST_F(AppLifecycleTest, LowMemoryFreesThePicturesAndSoundsNothingUsesAndTheyLoadAgain) {
    GameObject* canvas = engine.scene().Find("MenuPanel/Canvas");
    ASSERT_NE(canvas, nullptr);
    GameObject* help = UiNode(engine, canvas, "ExtraHelp", Vec2(0), Vec2(940, 1512));
    AddPicture(engine, help, "Menu/help");
    RunMoving(2);
    ASSERT_TRUE(PictureLoaded("Menu/help"));
    help->SetActive(false);
    RunMoving(2);
    ASSERT_TRUE(PictureLoaded("Menu/help")) << "kept while the scene lasts, as long as memory allows";

    AudioSource* held = Source("Sounds/audio_Final");  // a source holds it, silent
    AudioSource* chime = Source("Sounds/audio_Hint");
    chime->PlayOneShot(engine.resources.Load<AudioClip>("Sounds/audio_OhOh"));
    const bool sound = audio->available();
    if (sound) {
        held->Play();
        Mix_HaltChannel(-1);  // both have been heard
        chime->clip.reset();
        ASSERT_TRUE(ClipLoaded("Sounds/audio_OhOh"));
    }

    Push(SDL_APP_LOWMEMORY);
    RunMoving(1);
    EXPECT_FALSE(PictureLoaded("Menu/help"));
    EXPECT_TRUE(PictureLoaded("Menu/menu_back")) << "what the screen shows stays";
    if (sound) {
        EXPECT_FALSE(ClipLoaded("Sounds/audio_OhOh"));
        EXPECT_TRUE(ClipLoaded("Sounds/audio_Final"));
    }
    EXPECT_TRUE(log.Contains("Low memory"));

    help->SetActive(true);
    RunMoving(2);
    EXPECT_TRUE(PictureLoaded("Menu/help"));
    if (sound) {
        chime->PlayOneShot(engine.resources.Load<AudioClip>("Sounds/audio_OhOh"));
        EXPECT_TRUE(ClipLoaded("Sounds/audio_OhOh"));
        EXPECT_EQ(Mix_Playing(-1), 1);
    }
}

TEST_F(AppLifecycleTest, LowMemoryInTheBackgroundFreesSoundsAtOnceAndPicturesOnlyOnceBack) {
    GameObject* canvas = engine.scene().Find("MenuPanel/Canvas");
    ASSERT_NE(canvas, nullptr);
    GameObject* help = UiNode(engine, canvas, "ExtraHelp", Vec2(0), Vec2(940, 1512));
    AddPicture(engine, help, "Menu/help");
    RunMoving(2);
    help->SetActive(false);
    const bool sound = audio->available();
    if (sound) {
        Source("Sounds/audio_Hint")->PlayOneShot(engine.resources.Load<AudioClip>("Sounds/audio_OhOh"));
        Mix_HaltChannel(-1);
    }

    Push(SDL_APP_WILLENTERBACKGROUND);
    Push(SDL_APP_LOWMEMORY);
    const long gathered = backend->framesGathered();
    RunMoving(5);
    if (sound) {
        EXPECT_FALSE(ClipLoaded("Sounds/audio_OhOh"));
    }
    // Freeing a texture is a GL call, which waits for the foreground.
    EXPECT_TRUE(PictureLoaded("Menu/help"));
    EXPECT_EQ(backend->framesGathered(), gathered);

    Push(SDL_APP_DIDENTERFOREGROUND);
    RunMoving(1);
    EXPECT_FALSE(PictureLoaded("Menu/help"));
    EXPECT_TRUE(PictureLoaded("Menu/menu_back"));
}

}  // namespace
}  // namespace twinpath
