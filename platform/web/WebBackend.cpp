#include "platform/web/WebBackend.h"

#include <emscripten/emscripten.h>
#include <emscripten/html5.h>

#include <GLES3/gl3.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstring>

#include "engine/Engine.h"
#include "engine/Input.h"
#include "engine/Log.h"
#include "platform/sdl/BakedGlyphTexture.h"
#include "platform/sdl/ImageFile.h"
#include "platform/sdl/Renderer.h"
#include "platform/web/WebAudio.h"

namespace twinpath {

namespace {

constexpr const char* kCanvas = "#canvas";
WebBackend* pageBackend = nullptr;  // the page's one backend, for its JS listeners

// The engine's key names (engine/Input.h) from the page's KeyboardEvent.key;
// empty for a key the game does not take.
std::string KeyName(const EmscriptenKeyboardEvent& e) {
    const std::string key = e.key;
    if (key == "Escape" || key == "GoBack" || key == "BrowserBack") return "Escape";
    if (key == "Enter") return "Return";
    if (key == " " || key == "Spacebar") return "Space";
    if (key == "Tab") return e.shiftKey ? "Shift+Tab" : "Tab";
    if (key == "ArrowLeft") return "Left";
    if (key == "ArrowRight") return "Right";
    if (key == "ArrowUp") return "Up";
    if (key == "ArrowDown") return "Down";
    // '=' is where '+' sits without Shift on most keyboards.
    if (key == "+" || key == "=") return "Plus";
    if (key == "-") return "Minus";
    if (key.size() == 1 && std::isalpha(static_cast<unsigned char>(key[0]))) {
        const std::string letter(1, static_cast<char>(std::toupper(static_cast<unsigned char>(key[0]))));
        return e.ctrlKey ? "Ctrl+" + letter : letter;
    }
    return {};
}

EM_BOOL OnTouch(int type, const EmscriptenTouchEvent* e, void* self) {
    auto* backend = static_cast<WebBackend*>(self);
    backend->Gesture();
    using K = WebBackend::PageInput;
    const K::Kind kind = type == EMSCRIPTEN_EVENT_TOUCHSTART  ? K::TouchDown
                         : type == EMSCRIPTEN_EVENT_TOUCHMOVE ? K::TouchMove
                                                              : K::TouchUp;
    for (int i = 0; i < e->numTouches; ++i) {
        const EmscriptenTouchPoint& t = e->touches[i];
        if (!t.isChanged) continue;
        K input(kind);
        input.finger = static_cast<int>(t.identifier);
        input.x = static_cast<float>(t.targetX);
        input.y = static_cast<float>(t.targetY);
        backend->Queue(input);
    }
    return EM_TRUE;  // no mouse events made up from the touch, no page scroll or zoom
}

EM_BOOL OnMouse(int type, const EmscriptenMouseEvent* e, void* self) {
    auto* backend = static_cast<WebBackend*>(self);
    using K = WebBackend::PageInput;
    K input(K::PointerMove);
    if (type == EMSCRIPTEN_EVENT_MOUSEDOWN || type == EMSCRIPTEN_EVENT_MOUSEUP) {
        if (e->button != 0) return EM_FALSE;
        input.kind = type == EMSCRIPTEN_EVENT_MOUSEDOWN ? K::PointerDown : K::PointerUp;
        backend->Gesture();
    }
    input.x = static_cast<float>(e->targetX);
    input.y = static_cast<float>(e->targetY);
    backend->Queue(input);
    return EM_TRUE;
}

EM_BOOL OnWheel(int, const EmscriptenWheelEvent* e, void* self) {
    // One notch is one unit of the wheel axis, as on the desktop; up (away
    // from the player) is positive there, negative here.
    double notches = e->deltaY;
    if (e->deltaMode == DOM_DELTA_PIXEL) notches /= 100.0;
    else if (e->deltaMode == DOM_DELTA_LINE) notches /= 3.0;
    WebBackend::PageInput input(WebBackend::PageInput::Wheel);
    input.wheel = static_cast<float>(-notches);
    static_cast<WebBackend*>(self)->Queue(input);
    return EM_TRUE;
}

EM_BOOL OnKey(int, const EmscriptenKeyboardEvent* e, void* self) {
    auto* backend = static_cast<WebBackend*>(self);
    backend->Gesture();
    const std::string name = KeyName(*e);
    if (name.empty()) return EM_FALSE;
    // A held arrow walks on; any other held key counts once.
    const bool arrow = name == "Left" || name == "Right" || name == "Up" || name == "Down";
    if (!e->repeat || arrow) {
        WebBackend::PageInput input(WebBackend::PageInput::Key);
        input.key = name;
        backend->Queue(input);
    }
    // The browser's own shortcuts (Ctrl+R, Ctrl+W, ...) stay the browser's.
    return e->ctrlKey && name != "Ctrl+Z" ? EM_FALSE : EM_TRUE;
}

EM_BOOL OnVisibility(int, const EmscriptenVisibilityChangeEvent* e, void* self) {
    static_cast<WebBackend*>(self)->PageHidden(e->hidden != 0);
    return EM_FALSE;
}

}  // namespace

WebBackend::WebBackend(Log& log, std::string assetDir) : log_(log), assetDir_(std::move(assetDir)) {}

WebBackend::~WebBackend() {
    renderer_.reset();
    if (context_ > 0) emscripten_webgl_destroy_context(context_);
    if (pageBackend == this) pageBackend = nullptr;
}

bool WebBackend::Open(std::string& error) {
    EmscriptenWebGLContextAttributes attributes;
    emscripten_webgl_init_context_attributes(&attributes);
    attributes.majorVersion = 2;
    attributes.minorVersion = 0;
    attributes.alpha = EM_FALSE;
    attributes.depth = EM_TRUE;
    attributes.stencil = EM_FALSE;
    attributes.antialias = EM_FALSE;
    // The canvas keeps its pixels between frames: a still screen draws
    // nothing, a ticking clock only its own pixels.
    attributes.preserveDrawingBuffer = EM_TRUE;
    const EMSCRIPTEN_WEBGL_CONTEXT_HANDLE context = emscripten_webgl_create_context(kCanvas, &attributes);
    if (context <= 0) {
        error = "this browser has no WebGL 2";
        return false;
    }
    context_ = static_cast<int>(context);
    emscripten_webgl_make_context_current(context);
    FollowCanvasSize();
    // Texts from the glyphs baked with the build (no font renderer here).
    renderer_ = std::make_unique<Renderer>(log_, assetDir_, [this]() -> std::unique_ptr<GlyphAtlas> {
        return std::make_unique<BakedGlyphTexture>(log_, assetDir_ + "/glyphs", ReadPng);
    });
    if (!renderer_->Init(error)) {
        error = "cannot build the shaders: " + error;
        return false;
    }
    renderer_->SetWindowKeepsPixels(true);

    pageBackend = this;
    emscripten_set_touchstart_callback(kCanvas, this, EM_TRUE, OnTouch);
    emscripten_set_touchmove_callback(kCanvas, this, EM_TRUE, OnTouch);
    emscripten_set_touchend_callback(kCanvas, this, EM_TRUE, OnTouch);
    emscripten_set_touchcancel_callback(kCanvas, this, EM_TRUE, OnTouch);
    emscripten_set_mousedown_callback(kCanvas, this, EM_TRUE, OnMouse);
    emscripten_set_mousemove_callback(kCanvas, this, EM_TRUE, OnMouse);
    emscripten_set_mouseup_callback(kCanvas, this, EM_TRUE, OnMouse);
    emscripten_set_wheel_callback(kCanvas, this, EM_TRUE, OnWheel);
    emscripten_set_keydown_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, this, EM_TRUE, OnKey);
    emscripten_set_visibilitychange_callback(this, EM_FALSE, OnVisibility);
    // A page closed or put away in the tab switcher may never come back:
    // pagehide is the last word it gets. Blur is no background.
    EM_ASM({
        window.addEventListener('pagehide', function() { Module._twinpath_page_hidden(1); });
        window.addEventListener('pageshow', function(e) { if (e.persisted) Module._twinpath_page_hidden(0); });
    });
    return true;
}

float WebBackend::ScreenDpi() const {
    const double ratio = emscripten_get_device_pixel_ratio();
    return ratio > 1.0 ? Engine::DefaultScreenDpi * static_cast<float>(ratio) : Engine::DefaultScreenDpi;
}

void WebBackend::FollowCanvasSize() {
    double cssW = 0, cssH = 0;
    emscripten_get_element_css_size(kCanvas, &cssW, &cssH);
    const double ratio = emscripten_get_device_pixel_ratio();
    if (cssW < 1 || cssH < 1) cssW = cssH = 1;
    if (cssW == cssW_ && cssH == cssH_ && ratio == pixelRatio_ && framesRun_ > 0) return;
    cssW_ = cssW;
    cssH_ = cssH;
    pixelRatio_ = ratio > 0 ? ratio : 1.0;
    drawableW_ = std::max(1, static_cast<int>(std::lround(cssW_ * pixelRatio_)));
    drawableH_ = std::max(1, static_cast<int>(std::lround(cssH_ * pixelRatio_)));
    emscripten_set_canvas_element_size(kCanvas, drawableW_, drawableH_);
    // A resized canvas is cleared: the next frame draws it whole.
    exposed_ = true;
    if (renderer_) renderer_->ForgetWindowPixels();
    if (engine_ && followDpi_) engine_->screenDpi = ScreenDpi();
}

Vec2 WebBackend::ToDrawable(float cssX, float cssY) const {
    const float sx = static_cast<float>(drawableW_ / cssW_), sy = static_cast<float>(drawableH_ / cssH_);
    return Vec2(cssX * sx, static_cast<float>(drawableH_) - cssY * sy);
}

void WebBackend::Gesture() {
    if (gestured_) return;
    gestured_ = true;
    if (audio_) audio_->Open();
}

void WebBackend::PageHidden(bool hidden) {
    if (!engine_ || hidden == background_) return;
    background_ = hidden;
    if (hidden) {
        engine_->audio().SetPaused(true);
        engine_->NotifyBackground(true);
        // After the listeners, which may have saved something of their own.
        engine_->store.Flush();
        log_.Write("The page is hidden: the game waits in the background");
    } else {
        // The browser may have dropped the canvas's pixels meanwhile.
        exposed_ = true;
        if (renderer_) renderer_->ForgetWindowPixels();
        lastNow_ = emscripten_get_now() / 1000.0;
        engine_->audio().SetPaused(false);
        engine_->NotifyBackground(false);
        log_.Write("The page shows again");
    }
}

void WebBackend::Run(Engine& engine, InputFeeder& feeder, int frames, const std::function<void(double)>& beforeFrame) {
    engine_ = &engine;
    feeder_ = &feeder;
    frames_ = frames;
    beforeFrame_ = beforeFrame;
    lastNow_ = emscripten_get_now() / 1000.0;
    // Frames follow the page's animation frames (the display's rate);
    // the browser stops them while the page is hidden.
    emscripten_set_main_loop_arg(Tick, this, 0, EM_FALSE);
}

void WebBackend::Tick(void* self) { static_cast<WebBackend*>(self)->Frame(); }

void WebBackend::Frame() {
    Engine& engine = *engine_;
    if (engine.quitRequested() || (frames_ >= 0 && framesRun_ >= frames_)) {
        emscripten_cancel_main_loop();
        return;
    }
    FollowCanvasSize();
    const double now = emscripten_get_now() / 1000.0;
    // Asleep: the page's animation frames come on, the game's wait for input,
    // a new canvas size or the moment the game named.
    const bool asleep = sleepUntil_ > lastNow_;
    if (asleep && pending_.empty() && !exposed_ && !background_ && now < sleepUntil_) return;
    // A long stall (a tab in the background, a debugger) counts as one slow
    // frame; a sleep the game asked for counts whole, so its timers keep time.
    const double longest = asleep ? std::max(0.1, sleepUntil_ - lastNow_ + 0.1) : 0.1;
    const float dt = static_cast<float>(std::clamp(now - lastNow_, 0.0, longest));
    lastNow_ = now;
    sleepUntil_ = 0;
    engine.screenSize = Vec2(drawableW_, drawableH_);
    const bool held = hold_ && hold_();
    bool unstarted = false;
    if (!held) {
        feeder_->BeginFrame();
        for (const PageInput& in : pending_) {
            switch (in.kind) {
                case PageInput::PointerDown: feeder_->PointerDown(ToDrawable(in.x, in.y)); break;
                case PageInput::PointerMove: feeder_->PointerMove(ToDrawable(in.x, in.y)); break;
                case PageInput::PointerUp: feeder_->PointerUp(ToDrawable(in.x, in.y)); break;
                case PageInput::TouchDown: feeder_->TouchDown(in.finger, ToDrawable(in.x, in.y)); break;
                case PageInput::TouchMove: feeder_->TouchMove(in.finger, ToDrawable(in.x, in.y)); break;
                case PageInput::TouchUp: feeder_->TouchUp(in.finger, ToDrawable(in.x, in.y)); break;
                case PageInput::Wheel: feeder_->Wheel(in.wheel); break;
                case PageInput::Key: feeder_->Key(in.key); break;
            }
        }
        pending_.clear();
        const double frameTime = engine.time.time + dt;
        if (beforeFrame_) beforeFrame_(frameTime);
        const long loadsBefore = engine.sceneLoads();
        engine.Frame(dt, frameTime);
        engine.screenSize = Vec2(drawableW_, drawableH_);
        ++framesRun_;
        // A scene loaded at the end of this frame has not started yet: its
        // behaviours have not hidden what they hide, so the old picture
        // stays one more frame.
        unstarted = engine.sceneLoads() != loadsBefore;
    }
    if (held || background_ || unstarted) return;
    // A frame that would show what the canvas already shows is not drawn.
    const bool changed = renderer_->Prepare(engine, drawableW_, drawableH_);
    if (!changed && !exposed_) {
        const double idle = engine.IdleSeconds();
        if (idle > 0) sleepUntil_ = now + std::min(idle, 1.0);
        return;
    }
    renderer_->Submit(exposed_);
    exposed_ = false;
    if (++framesPresented_ == 1) {
        log_.Write("First frame presented");
        // Unlike the desktop's, these wait only past the first frame: a
        // browser translates and compiles them anew on every page load, long
        // enough to stall the board's first frame.
        renderer_->BuildMeshPrograms();
    }
    if (presented_) presented_(framesPresented_);
}

bool WebBackend::SaveScreenshot(Engine& engine, const std::string&) {
    engine.log.Write("No screenshot from the page: the browser takes them");
    return false;
}

}  // namespace twinpath

extern "C" EMSCRIPTEN_KEEPALIVE void twinpath_page_hidden(int hidden) {
    if (twinpath::pageBackend) twinpath::pageBackend->PageHidden(hidden != 0);
}
