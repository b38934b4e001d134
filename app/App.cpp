#include "app/App.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <memory>
#include <random>

#include "ads/AdConfig.h"
#include "ads/AdService.h"
#include "app/DataFolder.h"
#include "app/DemoPlayer.h"
#include "app/Script.h"
#include "app/SignalHandlers.h"
#include "app/StateDump.h"
#include "app/StoreNotice.h"
#include "engine/Engine.h"
#include "engine/QuitSignal.h"
#include "engine/SqliteStore.h"
#include "platform/headless/HeadlessBackend.h"
#include "platform/sdl/GlDriverWarmUp.h"
#include "platform/sdl/SdlAudio.h"
#include "platform/sdl/PictureAhead.h"
#include "platform/sdl/SdlBackend.h"
#include "resources/AssetManifest.h"
#include "platform/sdl/SdlSystem.h"
#include "scenes/Scenes.h"
#include "startup/StartScript.h"
#include "state/CrossSceneState.h"
#include "state/GameNames.h"
#include "state/StoreKeys.h"

namespace twinpath {

namespace {

// The folder of the store and the log: --data-dir, else the platform's.
// Empty when it cannot be used, with the line that refuses the run in
// `refusal`: a run there would keep nothing, and the current folder is no
// place to put the data unasked.
std::string ChooseDataDir(const Options& o, std::string& refusal) {
    if (!o.dataDir.empty()) {
        if (const std::string why = WhyNoDataFolder(o.dataDir); !why.empty()) {
            refusal = "--data-dir '" + o.dataDir + "' cannot be used: " + why;
            return {};
        }
        return o.dataDir;
    }
    std::string why;
    const std::string dir = UserDataDir(why);
    if (dir.empty()) {
        refusal = "no data folder to keep the progress in (" + why + "); pass --data-dir DIR";
        return {};
    }
    if (const std::string no = WhyNoDataFolder(dir); !no.empty()) {
        refusal = "the data folder '" + dir + "' cannot be used: " + no + "; pass --data-dir DIR";
        return {};
    }
    return dir;
}

// Every line of the run goes to the data folder's log; the one before is
// kept beside it.
void OpenDataFolderLog(const std::string& dataDir, Log& log) {
    const std::filesystem::path file = std::filesystem::path(dataDir) / LogFileName;
    std::error_code ec;
    if (std::filesystem::exists(file, ec)) std::filesystem::rename(file, file.string() + ".1", ec);
    std::string error;
    if (!log.OpenFile(file.string(), /*truncate=*/true, error))
        log.Warn("Cannot write the log file \"" + file.string() + "\": " + error);
}

// Empty when `path` can be written, else the system's reason. A file that
// was not there before is removed again.
std::string WhyNotWritable(const std::string& path) {
    std::error_code ec;
    const bool existed = std::filesystem::exists(path, ec);
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0644);
    if (fd < 0) return std::strerror(errno);
    ::close(fd);
    if (!existed) std::filesystem::remove(path, ec);
    return {};
}

}  // namespace

int RunApp(const Options& o) {
    // First of all, so a signal during the set-up stops the run as well.
    InstallQuitSignalHandlers();
    IgnoreBrokenPipes();
    LeaveSignalsToTheGame();
    const bool noSessionBus = KeepSessionBusFromStarting();

    Log log;
    // The first line: which game wrote the log. Opening a log file writes
    // it there at once, so a file that takes no lines is found now.
    log.Write(VersionText());
    if (noSessionBus) log.Write("No session bus in the environment: none is started for the game");
    if (o.logFile == "-") {
        log.SetTerminalShowsAll(true);
    } else if (!o.logFile.empty()) {
        std::string error;
        if (!log.OpenFile(o.logFile, /*truncate=*/false, error)) {
            std::fprintf(stderr, "twinpath: --log '%s' cannot be written: %s\n", Printable(o.logFile).c_str(),
                         error.c_str());
            return 2;
        }
    }

    std::vector<ScriptEvent> script;
    if (!o.script.empty()) {
        ScriptParse parsed = LoadScript(o.script);
        if (!parsed.error.empty()) {
            std::fprintf(stderr, "twinpath: %s\n", parsed.error.c_str());
            return 2;
        }
        script = std::move(parsed.events);
    }
    // A long run must not end with its output lost to a typing error.
    for (const auto& [option, path] : {std::pair{"--dump", &o.dump}, std::pair{"--screenshot", &o.screenshot}}) {
        if (path->empty()) continue;
        if (const std::string why = WhyNotWritable(*path); !why.empty()) {
            std::fprintf(stderr, "twinpath: %s '%s' cannot be written: %s\n", option, Printable(*path).c_str(),
                         why.c_str());
            return 2;
        }
    }
    if (!o.screenshot.empty() && o.headless) {
        std::fprintf(stderr, "twinpath: --screenshot needs a window, not --headless "
                             "(SDL_VIDEODRIVER=offscreen draws one without a display)\n");
        return 2;
    }
    std::string refusal;
    const std::string dataDir = ChooseDataDir(o, refusal);
    if (dataDir.empty()) {
        std::fprintf(stderr, "twinpath: %s\n", Printable(refusal).c_str());
        return 2;
    }

    const std::string first = o.startScene.empty() ? std::string(SceneName::Start) : o.startScene;
    const std::string assetDir = AssetDirectory();
    // The title picture decodes while the display, the store and the window
    // open: the first frame waits for it otherwise.
    std::unique_ptr<PictureAhead> splashAhead;
    // The GL driver loads meanwhile too, where the environment names a
    // display (without one the run ends at the check below).
    std::unique_ptr<GlDriverWarmUp> driverAhead;
    auto named = [](const char* variable) {
        const char* value = std::getenv(variable);
        return value && *value;
    };
    if (!o.headless && (named("DISPLAY") || named("WAYLAND_DISPLAY")))
        driverAhead = std::make_unique<GlDriverWarmUp>();
    if (!o.headless && first == SceneName::Start)
        splashAhead = std::make_unique<PictureAhead>(assetDir + "/" + ResourcePath::Splash + ".png", o.width, o.height);
    if (!o.headless) {
        if (const std::string why = NoDisplayReason(); !why.empty()) {
            std::fprintf(stderr, "twinpath: %s\n", why.c_str());
            return 1;
        }
    }

    if (o.dataDir.empty()) MoveOldStore(OldNestedDataDir(dataDir), dataDir, log);
    if (o.logFile.empty()) OpenDataFolderLog(dataDir, log);
    std::unique_ptr<KeyValueStore> store =
        SqliteStore::Open((std::filesystem::path(dataDir) / StoreFileName).string(), log);

    const std::uint32_t seed = o.seed ? *o.seed : std::random_device{}();
    Engine engine(log, *store, seed);
    engine.screenSize = Vec2(o.width, o.height);
    engine.systemLanguage = o.lang.empty() ? SystemLanguage() : o.lang;
    engine.fixedNow = o.date;
    RegisterScenes(engine);
    StoreNotice::Create(engine);

    if (!engine.HasScene(first)) {
        std::fprintf(stderr, "twinpath: unknown scene '%s' (Start, Menu, Level, MainGame, MainGameR)\n",
                     Printable(first).c_str());
        return 2;
    }
    if (o.style) KeepStyleChoice(*o.style, *store);
    if (!o.startScene.empty()) ApplySelectionOptions(o, *store);

    // The ad service, configured from the data directory; declared after the
    // engine so that it stops (joining its thread) while the engine lives.
    const ads::AdConfig adConfig = ads::LoadAdConfig(dataDir, log);
    ads::AdServiceSettings adSettings;
    adSettings.loadDelay = adConfig.LoadDelay;
    adSettings.fillRate = adConfig.FillRate;
    adSettings.seed = seed;
    ads::AdService adService(engine, adConfig, adSettings);
    // A run that skips "Start" still needs the controller for the ad
    // requests of its scenes; it does not load "Menu" then.
    if (first != SceneName::Start) StartScript::EnsureController(engine, /*loadsMenu=*/false);

    RegisterAssetManifest(engine.resources, assetDir, log);
    std::unique_ptr<Backend> backend;
    std::unique_ptr<SdlAudio> audio;
    // The engine outlives the sound device: what its objects do as they go
    // at the end (a paused game lets its sounds go) reaches no freed device.
    struct AudioDetach {
        Engine& engine;
        ~AudioDetach() { engine.SetAudio(nullptr); }
    } audioDetach{engine};
    engine.screenDpi = o.dpi.value_or(Engine::DefaultScreenDpi);
    if (o.headless) {
        backend = std::make_unique<HeadlessBackend>(o.fps);
    } else {
        auto sdl = std::make_unique<SdlBackend>(log);
        std::string error;
        SdlBackend& window = *sdl;
        WindowConfig config{o.width, o.height, o.fullscreen, "Twin Path", assetDir, o.gles};
        config.bakedGlyphs = o.bakedGlyphs;
        const bool opened = sdl->Open(config, error, [&] {
                                          // The title shows while the driver finishes loading.
                                          if (splashAhead) window.ShowLaunchPicture(*splashAhead);
                                          if (driverAhead) driverAhead->Wait();
                                      });
        ReleaseDisplayCheck();  // the window holds the video system now
        if (!opened) {
            std::fprintf(stderr, "twinpath: %s\n", error.c_str());
            return 1;
        }
        // A screenshot shows the moment its frame count names, however fast
        // this machine draws.
        if (!o.screenshot.empty()) {
            sdl->SetFixedStep(1.0 / o.fps);
            sdl->KeepLastFrame(true);
        }
        if (!o.dpi) engine.screenDpi = sdl->ScreenDpi();
        if (splashAhead) sdl->TakePictureAhead(ResourcePath::Splash, std::move(splashAhead));
        backend = std::move(sdl);
        audio = std::make_unique<SdlAudio>(log, assetDir, o.mute, /*openLater=*/true);
        engine.SetAudio(audio.get());
    }

    log.Write("Screen density: " + std::to_string(static_cast<int>(engine.screenDpi + 0.5f)) + " dpi");
    InputFeeder feeder(engine.input);
    ScriptPlayer player(engine, feeder, std::move(script));
    engine.LoadSceneNow(first);
    const int frames = o.frames > 0 ? o.frames : (o.headless ? 600 : -1);
    // The demo plays at a human pace in a window and as fast as the rules
    // take taps without one.
    std::unique_ptr<DemoPlayer> demo;
    if (o.demo) demo = std::make_unique<DemoPlayer>(engine, feeder, /*humanPace=*/!o.headless);
    long framesBegun = 0;
    backend->Run(engine, feeder, frames, [&](double t) {
        // The first frame is on screen: the sound device opens now, not
        // before it (or with the first sound, if that comes sooner).
        if (++framesBegun == 2 && audio && !o.mute) audio->Open();
        // The window's display holds the driver now.
        if (framesBegun == 2 && driverAhead) driverAhead->Release();
        player.Feed(t);
        if (demo) demo->Feed(t);
        // Scripted input comes without events to wake a still screen.
        if (demo || !player.done()) engine.StayAwake();
    });

    int status = 0;
    // What still waits for the disk gets a short last try; a run that could
    // not save everything says so (the store logs what) and ends with 1.
    const bool saved = store->FinishWrites(0.5);
    if (const int signal = QuitSignal::Received()) {
        log.Write("Stopped by signal " + std::to_string(signal) + " (" + strsignal(signal) + ")");
        status = 128 + signal;
    }
    if (!o.screenshot.empty() && !backend->SaveScreenshot(engine, o.screenshot)) {
        log.Error("The screenshot \"" + o.screenshot + "\" was not written");
        status = status ? status : 1;
    }
    if (!o.dump.empty() && !WriteDump(engine, o.dump)) status = status ? status : 1;
    if (!saved) status = status ? status : 1;
    return status;
}

}  // namespace twinpath
