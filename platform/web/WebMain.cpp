// The page's main(): the command line comes from the URL's query string
// (the page turns "?seed=7&modern" into "--seed 7 --modern"), the game
// starts as the desktop's does, and the frames run from the browser.

#include <emscripten/emscripten.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <random>
#include <set>
#include <string>
#include <vector>

#include "ads/AdConfig.h"
#include "ads/AdService.h"
#include "app/App.h"
#include "app/CommandLine.h"
#include "app/DemoPlayer.h"
#include "app/Script.h"
#include "app/StateDump.h"
#include "app/StoreNotice.h"
#include "engine/Engine.h"
#include "engine/Input.h"
#include "engine/Log.h"
#include "play/PlayScript.h"
#include "platform/web/BrowserStore.h"
#include "platform/web/WebAudio.h"
#include "platform/web/WebBackend.h"
#include "resources/AssetManifest.h"
#include "scenes/Scenes.h"
#include "startup/StartScript.h"
#include "state/CrossSceneState.h"
#include "state/FaceNames.h"
#include "state/GameNames.h"

namespace twinpath {
namespace {

constexpr const char* kAssetDir = "/assets";

// The browser's language, with its region ("zh-CN"), as the desktop gives it.
EM_JS(char*, PageLanguageText, (), {
    var l = (navigator.languages && navigator.languages[0]) || navigator.language || 'en';
    var size = lengthBytesUTF8(l) + 1;
    var text = _malloc(size);
    stringToUTF8(l, text, size);
    return text;
});

std::string PageLanguage() {
    char* lang = PageLanguageText();
    std::string code = lang ? lang : "en";
    std::free(lang);
    return code.empty() ? "en" : code;
}

// Tells the page what the player can see: "title" once the title is drawn,
// "menu" once the menu is drawn and takes taps.
void SayReady(const char* what) {
    EM_ASM({ if (Module.twinpathReady) Module.twinpathReady(UTF8ToString($0)); }, what);
}

// Everything the page's frames use; it lives as long as the page.
struct WebGame {
    explicit WebGame(const Options& o) : options(o), backend(log, kAssetDir) {}

    Options options;
    Log log;
    std::unique_ptr<KeyValueStore> store;
    std::unique_ptr<Engine> engine;
    std::unique_ptr<ads::AdService> adService;
    WebBackend backend;
    std::unique_ptr<WebAudio> audio;
    std::unique_ptr<InputFeeder> feeder;
    std::unique_ptr<DemoPlayer> demo;
    bool restLoaded = false;
    // Picture folders fetched on demand ("Main/1", "Cells/Gem"): asked for,
    // and there.
    std::set<std::string> foldersAsked, foldersLoaded;
    bool titleSaid = false, menuSaid = false;
    std::string lastState, lastPoint;
};

WebGame* page = nullptr;

// Asks the page for a picture folder, once; true when it is there.
bool FolderReady(const std::string& folder) {
    if (page->foldersLoaded.count(folder)) return true;
    if (page->foldersAsked.insert(folder).second)
        EM_ASM({ if (Module.twinpathFetch) Module.twinpathFetch(UTF8ToString($0)); }, folder.c_str());
    return false;
}

// The folders a game of the current selection draws from: its mode's
// pictures and its tile style's faces.
std::vector<std::string> GameFolders() {
    using S = SelectionState;
    const int style = std::clamp(S::SelStyle, 0, 4);
    std::string faces = FaceStyles[style].folder;
    if (!faces.empty() && faces.back() == '/') faces.pop_back();
    return {"Main/" + std::to_string(PlayScript::ThemeNumberOf(S::SelChallenge, S::SelModern)), faces};
}

// True while the scene would draw files still on their way.
bool FilesPending() {
    const std::string& scene = page->engine->activeSceneName();
    if (scene == SceneName::Start) return false;  // the title's own picture came first
    if (!page->restLoaded) return true;
    if (scene != SceneName::MainGame && scene != SceneName::MainGameR) return false;
    bool ready = true;
    for (const std::string& folder : GameFolders()) ready = FolderReady(folder) && ready;
    return !ready;
}

int Start(const Options& o) {
    page = new WebGame(o);
    WebGame& g = *page;
    Log& log = g.log;
    log.Write(VersionText() + " in the browser");
    if (o.logFile == "-") log.SetTerminalShowsAll(true);
    for (const auto& [given, option] : {std::pair{!o.script.empty(), "--script"}, std::pair{!o.screenshot.empty(), "--screenshot"},
                                        std::pair{!o.dump.empty(), "--dump"}, std::pair{!o.dataDir.empty(), "--data-dir"},
                                        std::pair{o.headless, "--headless"}})
        if (given) log.Warn(std::string(option) + " has no meaning in the page; left out");

    g.store = OpenBrowserStore(log);
    const std::uint32_t seed = o.seed ? *o.seed : std::random_device{}();
    g.engine = std::make_unique<Engine>(log, *g.store, seed);
    Engine& engine = *g.engine;
    engine.systemLanguage = o.lang.empty() ? PageLanguage() : o.lang;
    engine.fixedNow = o.date;
    RegisterScenes(engine);
    StoreNotice::Create(engine);
    const std::string first = o.startScene.empty() ? std::string(SceneName::Start) : o.startScene;
    if (!engine.HasScene(first)) {
        std::fprintf(stderr, "twinpath: unknown scene '%s' (Start, Menu, Level, MainGame, MainGameR)\n", first.c_str());
        return 2;
    }
    if (o.style) KeepStyleChoice(*o.style, *g.store);
    if (!o.startScene.empty()) ApplySelectionOptions(o, *g.store);

    // The ad service with the default configuration (the page has no data
    // folder to read one from).
    const ads::AdConfig adConfig;
    ads::AdServiceSettings adSettings;
    adSettings.loadDelay = adConfig.LoadDelay;
    adSettings.fillRate = adConfig.FillRate;
    adSettings.seed = seed;
    g.adService = std::make_unique<ads::AdService>(engine, adConfig, adSettings);
    if (first != SceneName::Start) StartScript::EnsureController(engine, /*loadsMenu=*/false);

    RegisterAssetManifest(engine.resources, kAssetDir, log);
    std::string error;
    if (!g.backend.Open(error)) {
        std::fprintf(stderr, "twinpath: %s\n", error.c_str());
        EM_ASM({ if (Module.twinpathFail) Module.twinpathFail(UTF8ToString($0)); }, error.c_str());
        return 1;
    }
    // The first scene lays itself out for the canvas it starts on.
    engine.screenSize = g.backend.drawableSize();
    engine.screenDpi = o.dpi ? *o.dpi : g.backend.ScreenDpi();
    if (o.dpi) g.backend.KeepDpi();
    log.Write("Screen density: " + std::to_string(static_cast<int>(engine.screenDpi + 0.5f)) + " dpi");
    g.audio = std::make_unique<WebAudio>(log, kAssetDir, o.mute);
    engine.SetAudio(g.audio.get());
    g.backend.SetAudio(g.audio.get());
    // The title needs only its own picture; the rest of the files come
    // behind it. The title's own time runs meanwhile; a scene after it (or
    // one started from the query string) waits for them before it is drawn.
    g.backend.HoldWhile(FilesPending);
    g.backend.OnPresented([](long) {
        WebGame& p = *page;
        if (!p.titleSaid) {
            p.titleSaid = true;
            SayReady("title");
        }
        if (!p.menuSaid && p.restLoaded && p.engine->activeSceneName() == SceneName::Menu) {
            p.menuSaid = true;
            SayReady("menu");
            // What the player will likely start next comes while the menu shows.
            for (const std::string& folder : GameFolders()) FolderReady(folder);
        }
    });

    g.feeder = std::make_unique<InputFeeder>(engine.input);
    engine.LoadSceneNow(first);
    if (o.demo) g.demo = std::make_unique<DemoPlayer>(engine, *g.feeder, /*humanPace=*/true);
    g.backend.Run(engine, *g.feeder, o.frames, [](double t) {
        if (page->demo) page->demo->Feed(t);
    });
    return 0;
}

}  // namespace
}  // namespace twinpath

// The page's calls into the game.
extern "C" {

// The rest of the files are in the page's file system now.
EMSCRIPTEN_KEEPALIVE void twinpath_rest_loaded() {
    if (twinpath::page) twinpath::page->restLoaded = true;
}

// A picture folder asked for is in the page's file system now.
EMSCRIPTEN_KEEPALIVE void twinpath_folder_loaded(const char* folder) {
    if (twinpath::page && folder) twinpath::page->foldersLoaded.insert(folder);
}

// The same JSON as the desktop's --dump, for the browser tests.
EMSCRIPTEN_KEEPALIVE const char* twinpath_state() {
    if (!twinpath::page || !twinpath::page->engine) return "null";
    twinpath::page->lastState = twinpath::DumpState(*twinpath::page->engine).dump();
    return twinpath::page->lastState.c_str();
}

// Where an object is on the canvas ("[x, y]", drawable pixels from the
// bottom-left corner, as a scripted tap finds it), or "null".
EMSCRIPTEN_KEEPALIVE const char* twinpath_point(const char* nameOrPath) {
    twinpath::Vec2 at;
    if (!twinpath::page || !twinpath::page->engine || !nameOrPath ||
        !twinpath::ScriptPlayer::ScreenPointOf(*twinpath::page->engine, nameOrPath, at))
        return "null";
    twinpath::page->lastPoint = "[" + std::to_string(at.x) + "," + std::to_string(at.y) + "]";
    return twinpath::page->lastPoint.c_str();
}

}  // extern "C"

int main(int argc, char** argv) {
    const twinpath::ParseResult parsed = twinpath::ParseCommandLine(argc, argv);
    if (!parsed.error.empty()) {
        std::fprintf(stderr, "%s\n", parsed.error.c_str());
        EM_ASM({ if (Module.twinpathFail) Module.twinpathFail(UTF8ToString($0)); }, parsed.error.c_str());
        return 2;
    }
    if (parsed.options.help) {
        std::fputs(twinpath::UsageText(), stdout);
        return 0;
    }
    if (parsed.options.version) {
        std::printf("%s\n", twinpath::VersionText().c_str());
        return 0;
    }
    return twinpath::Start(parsed.options);
}
