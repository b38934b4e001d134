#include "app/App.h"

#include <cstdio>
#include <filesystem>
#include <memory>
#include <random>

#include "ads/AdConfig.h"
#include "ads/AdService.h"
#include "app/DemoPlayer.h"
#include "app/Script.h"
#include "app/StateDump.h"
#include "engine/Engine.h"
#include "engine/SqliteStore.h"
#include "platform/headless/HeadlessBackend.h"
#include "platform/sdl/SdlAudio.h"
#include "platform/sdl/SdlBackend.h"
#include "resources/AssetManifest.h"
#include "platform/sdl/SdlSystem.h"
#include "scenes/Scenes.h"
#include "startup/StartScript.h"
#include "state/CrossSceneState.h"
#include "state/GameNames.h"
#include "state/StoreKeys.h"

namespace twinpath {

void ApplySelectionOptions(const Options& o, KeyValueStore& store) {
    using S = SelectionState;
    // The menu reads these two from the store when it starts.
    S::SelSound = StoreKeys::ReadSelSound(store);
    S::SelStyle = o.style ? *o.style : store.GetInt(StoreKeys::SelStyle);
    const int mode = o.mode.value_or(0);
    S::SelChallenge = mode;
    S::SelLevel = o.level.value_or(0);
    if (mode == 0) {
        S::SelModern = o.modern;
    } else {
        S::SelModern = false;
        S::SelChallDiff = mode == 1 ? o.challengeDiff.value_or(0) : 0;
    }
}

namespace {

std::string ChooseDataDir(const Options& o, Log& log) {
    std::string dir = o.dataDir.empty() ? UserDataDir() : o.dataDir;
    if (dir.empty()) dir = ".";
    std::error_code ec;
    std::filesystem::create_directories(dir, ec);
    if (ec) log.Write("Cannot create the data directory \"" + dir + "\": " + ec.message());
    return dir;
}

}  // namespace

int RunApp(const Options& o) {
    Log log;
    if (!o.logFile.empty() && !log.OpenFile(o.logFile)) {
        std::fprintf(stderr, "twinpath: cannot open the log file '%s'\n", o.logFile.c_str());
        return 2;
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

    const std::string dataDir = ChooseDataDir(o, log);
    std::unique_ptr<KeyValueStore> store =
        SqliteStore::Open((std::filesystem::path(dataDir) / "settings.db").string(), log);

    const std::uint32_t seed = o.seed ? *o.seed : std::random_device{}();
    Engine engine(log, *store, seed);
    engine.screenSize = Vec2(o.width, o.height);
    engine.systemLanguage = o.lang.empty() ? SystemLanguage() : o.lang;
    RegisterScenes(engine);

    const std::string first = o.startScene.empty() ? std::string(SceneName::Start) : o.startScene;
    if (!engine.HasScene(first)) {
        std::fprintf(stderr, "twinpath: unknown scene '%s' (Start, Menu, Level, MainGame, MainGameR)\n", first.c_str());
        return 2;
    }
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

    const std::string assetDir = AssetDirectory();
    RegisterAssetManifest(engine.resources, assetDir, log);
    std::unique_ptr<Backend> backend;
    std::unique_ptr<SdlAudio> audio;
    if (o.headless) {
        backend = std::make_unique<HeadlessBackend>(o.fps);
    } else {
        auto sdl = std::make_unique<SdlBackend>(log);
        std::string error;
        if (!sdl->Open(WindowConfig{o.width, o.height, o.fullscreen, "Twin Path", assetDir}, error)) {
            std::fprintf(stderr, "twinpath: %s\n", error.c_str());
            return 1;
        }
        // A screenshot shows the moment its frame count names, however fast
        // this machine draws.
        if (!o.screenshot.empty()) sdl->SetFixedStep(1.0 / o.fps);
        backend = std::move(sdl);
        audio = std::make_unique<SdlAudio>(log, assetDir, o.mute);
        engine.SetAudio(audio.get());
    }

    InputFeeder feeder(engine.input);
    ScriptPlayer player(engine, feeder, std::move(script));
    engine.LoadSceneNow(first);
    const int frames = o.frames > 0 ? o.frames : (o.headless ? 600 : -1);
    // The demo plays at a human pace in a window and as fast as the rules
    // take taps without one.
    std::unique_ptr<DemoPlayer> demo;
    if (o.demo) demo = std::make_unique<DemoPlayer>(engine, feeder, /*humanPace=*/!o.headless);
    backend->Run(engine, feeder, frames, [&](double t) {
        player.Feed(t);
        if (demo) demo->Feed(t);
    });

    int status = 0;
    if (!o.screenshot.empty() && !backend->SaveScreenshot(engine, o.screenshot)) status = 1;
    if (!o.dump.empty() && !WriteDump(engine, o.dump)) status = 1;
    return status;
}

}  // namespace twinpath
