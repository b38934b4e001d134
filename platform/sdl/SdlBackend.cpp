#include "platform/sdl/SdlBackend.h"

#include <SDL.h>
#include <epoxy/gl.h>

#include <algorithm>
#include <cstdlib>
#include <string_view>

#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/QuitSignal.h"
#include "platform/sdl/EglWindowContext.h"
#include "platform/sdl/ImageFile.h"
#include "platform/sdl/LaunchPicture.h"
#include "platform/sdl/PictureAhead.h"
#include "platform/sdl/Renderer.h"
#include "platform/sdl/SdlSystem.h"
#include "platform/sdl/WindowPixels.h"

namespace twinpath {

SdlBackend::SdlBackend(Log& log) : log_(log) {}

SdlBackend::~SdlBackend() {
    renderer_.reset();  // its GL objects go before the context
    fences_.reset();
    ownContext_.reset();
    if (context_) SDL_GL_DeleteContext(context_);
    if (window_) SDL_DestroyWindow(window_);
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

bool SdlBackend::MakeWindow(const WindowConfig& config, Uint32 kind, std::string& error) {
    Uint32 flags = kind | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
    if (config.fullscreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
    window_ = SDL_CreateWindow(config.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, config.width,
                               config.height, flags);
    if (!window_) error = std::string("cannot open a window: ") + SDL_GetError();
    return window_ != nullptr;
}

SdlBackend::Opened SdlBackend::OpenWindowWithContext(const WindowConfig& config, GlApi api, std::string& error) {
    if (api == GlApi::Es) {
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
    } else {
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
    }
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
    // The window is made for one kind of context (its pixel format, and on
    // some drivers the GL library), so a second try starts with a new one.
    if (!MakeWindow(config, SDL_WINDOW_OPENGL, error)) return Opened::NoWindow;
    context_ = SDL_GL_CreateContext(window_);
    if (!context_) {
        error = std::string(api == GlApi::Es ? "cannot create an OpenGL ES 3.0 context: "
                                             : "cannot create an OpenGL 3.3 context: ") +
                SDL_GetError();
        SDL_DestroyWindow(window_);
        window_ = nullptr;
        return Opened::NoContext;
    }
    glApi_ = api;
    return Opened::Yes;
}

SdlBackend::Opened SdlBackend::OpenX11WithOwnContext(const WindowConfig& config, GlApi api, std::string& error) {
    if (!MakeWindow(config, 0, error)) return Opened::NoWindow;
    RunWindowMade();
    auto own = std::make_unique<EglWindowContext>();
    if (!own->Open(window_, api == GlApi::Es, error)) {
        SDL_DestroyWindow(window_);
        window_ = nullptr;
        return Opened::NoContext;
    }
    ownContext_ = std::move(own);
    glApi_ = api;
    return Opened::Yes;
}

void SdlBackend::DrawableSize(int& width, int& height) const {
    if (ownContext_)
        SDL_GetWindowSizeInPixels(window_, &width, &height);
    else
        SDL_GL_GetDrawableSize(window_, &width, &height);
}

void SdlBackend::SwapWindow() {
    if (ownContext_)
        ownContext_->Swap();
    else
        SDL_GL_SwapWindow(window_);
}

GlApi RequestedGlApi(bool esAsked, Log& log) {
    if (esAsked) return GlApi::Es;
    const char* value = std::getenv("TWINPATH_GL");
    if (!value || !*value || std::string_view(value) == "desktop") return GlApi::Desktop;
    if (std::string_view(value) == "es") return GlApi::Es;
    log.Warn("TWINPATH_GL is neither es nor desktop; using desktop OpenGL");
    return GlApi::Desktop;
}

void SdlBackend::RunWindowMade() {
    if (!windowMade_) return;
    const std::function<void()> made = std::move(windowMade_);
    windowMade_ = nullptr;
    made();
}

bool SdlBackend::ShowLaunchPicture(PictureAhead& ahead) {
    if (!window_) return false;
    int width = 0, height = 0;
    SDL_GetWindowSizeInPixels(window_, &width, &height);
    const RgbaImage* picture = ahead.AtSize(width, height);
    std::string why = "the title picture is not the window's size";
    if (!picture || !PutLaunchPicture(window_, *picture, why)) {
        log_.Write("No launch picture: " + why);
        return false;
    }
    launchShown_ = true;
    log_.Write(FirstFrameLine() + ": the title, put on the window while the GL starts");
    return true;
}

bool SdlBackend::Open(const WindowConfig& config, std::string& error, std::function<void()> windowMade) {
    windowMade_ = std::move(windowMade);
    SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");  // touches arrive as touches only
    SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        error = std::string("cannot start the video system: ") + SDL_GetError();
        return false;
    }
    const GlApi wanted = RequestedGlApi(config.gles, log_);
    // On X11 the window's surface comes from EGL where it can: an EGL swap
    // can be asked to keep the frame's pixels, which spares partial redraws
    // a copy of the whole screen. The game makes that context itself, which
    // spares SDL's start of GLX; then SDL's EGL window, then GLX. Set in the
    // environment, SDL_VIDEO_X11_FORCE_EGL chooses for SDL instead.
    const bool eglOurs = !SDL_getenv(SDL_HINT_VIDEO_X11_FORCE_EGL);
    if (eglOurs) SDL_SetHint(SDL_HINT_VIDEO_X11_FORCE_EGL, "1");
    const char* driver = SDL_GetCurrentVideoDriver();
    const bool x11 = driver && std::string_view(driver) == "x11";
    using OpenFn = Opened (SdlBackend::*)(const WindowConfig&, GlApi, std::string&);
    auto openWithFallbacks = [&](OpenFn open) {
        Opened opened = (this->*open)(config, wanted, error);
        if (opened == Opened::NoContext && wanted == GlApi::Desktop) {
            const std::string why = error;
            opened = (this->*open)(config, GlApi::Es, error);
            if (opened == Opened::Yes)
                log_.Warn("No OpenGL 3.3 core context (" + why + "); falling back to OpenGL ES 3.0");
        }
        return opened;
    };
    Opened opened = Opened::NoWindow;
    // Where SDL makes the window with its context, there is none before.
    if (!(eglOurs && x11)) RunWindowMade();
    if (x11 && eglOurs) {
        opened = openWithFallbacks(&SdlBackend::OpenX11WithOwnContext);
        if (opened != Opened::Yes) log_.Warn("No context of our own through EGL (" + error + "); SDL makes one");
    }
    if (opened != Opened::Yes) opened = openWithFallbacks(&SdlBackend::OpenWindowWithContext);
    if (opened != Opened::Yes && eglOurs && x11) {
        log_.Warn("No window through EGL (" + error + "); trying GLX");
        SDL_SetHint(SDL_HINT_VIDEO_X11_FORCE_EGL, "0");
        opened = openWithFallbacks(&SdlBackend::OpenWindowWithContext);
    }
    RunWindowMade();  // where the window for a context of our own could not be made
    if (opened != Opened::Yes) return false;
    const GLubyte* version = glGetString(GL_VERSION);
    log_.Write(std::string("OpenGL context: ") + (version ? reinterpret_cast<const char*>(version) : "unknown"));
    if (!ownContext_) SDL_GL_SetSwapInterval(1);
    DrawableSize(drawableW_, drawableH_);
    fences_ = std::make_unique<FrameFences>();
    renderer_ = std::make_unique<Renderer>(log_, config.assetDir);
    if (!renderer_->Init(error)) {
        error = "cannot build the shaders: " + error;
        return false;
    }
    const bool keeps = KeepWindowPixelsAcrossSwaps();
    renderer_->SetWindowKeepsPixels(keeps);
    log_.Write(keeps ? "The window keeps its pixels across a swap: partial redraws draw straight onto it"
                     : "The window's pixels after a swap are not certain: partial redraws start from a copy");
    return true;
}

void SdlBackend::TakePictureAhead(const std::string& image, std::unique_ptr<PictureAhead> ahead) {
    if (renderer_) renderer_->TakePictureAhead(image, std::move(ahead));
}

void SdlBackend::HandleEvent(Engine& engine, InputFeeder& feeder, const SDL_Event& e) {
    // SDL window coordinates start top-left; the game's start bottom-left
    // and are drawable pixels (high-DPI windows have more of them).
    int winW = 1, winH = 1;
    SDL_GetWindowSize(window_, &winW, &winH);
    const float sx = winW > 0 ? static_cast<float>(drawableW_) / winW : 1.0f;
    const float sy = winH > 0 ? static_cast<float>(drawableH_) / winH : 1.0f;
    auto mousePos = [&](int x, int y) { return Vec2(x * sx, drawableH_ - y * sy); };
    auto fingerPos = [&](float x, float y) { return Vec2(x * drawableW_, (1.0f - y) * drawableH_); };
    switch (e.type) {
        case SDL_QUIT: closed_ = true; break;
        case SDL_MOUSEBUTTONDOWN:
            if (e.button.which != SDL_TOUCH_MOUSEID && e.button.button == SDL_BUTTON_LEFT)
                feeder.PointerDown(mousePos(e.button.x, e.button.y));
            break;
        case SDL_MOUSEBUTTONUP:
            if (e.button.which != SDL_TOUCH_MOUSEID && e.button.button == SDL_BUTTON_LEFT)
                feeder.PointerUp(mousePos(e.button.x, e.button.y));
            break;
        case SDL_MOUSEMOTION:
            if (e.motion.which != SDL_TOUCH_MOUSEID) feeder.PointerMove(mousePos(e.motion.x, e.motion.y));
            break;
        // One notch is one unit of the wheel axis: 5 degrees of zoom, so the
        // whole range takes about fourteen notches.
        case SDL_MOUSEWHEEL: feeder.Wheel(e.wheel.preciseY); break;
        case SDL_FINGERDOWN: feeder.TouchDown(static_cast<int>(e.tfinger.fingerId), fingerPos(e.tfinger.x, e.tfinger.y)); break;
        case SDL_FINGERMOTION: feeder.TouchMove(static_cast<int>(e.tfinger.fingerId), fingerPos(e.tfinger.x, e.tfinger.y)); break;
        case SDL_FINGERUP: feeder.TouchUp(static_cast<int>(e.tfinger.fingerId), fingerPos(e.tfinger.x, e.tfinger.y)); break;
        case SDL_KEYDOWN:
            if (!e.key.repeat && (e.key.keysym.sym == SDLK_ESCAPE || e.key.keysym.sym == SDLK_AC_BACK)) feeder.Key("Escape");
            break;
        case SDL_WINDOWEVENT:
            if (e.window.event == SDL_WINDOWEVENT_EXPOSED || e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED ||
                e.window.event == SDL_WINDOWEVENT_SHOWN || e.window.event == SDL_WINDOWEVENT_RESTORED)
                exposed_ = true;
            // A minimised or hidden window is the desktop's background. Focus
            // is not: a window behind another still shows the game, whose
            // clock runs on as it would for a player who looks away.
            if (e.window.event == SDL_WINDOWEVENT_MINIMIZED || e.window.event == SDL_WINDOWEVENT_HIDDEN)
                EnterBackground(engine);
            else if (e.window.event == SDL_WINDOWEVENT_RESTORED || e.window.event == SDL_WINDOWEVENT_SHOWN)
                EnterForeground(engine);
            break;
        case SDL_APP_WILLENTERBACKGROUND: EnterBackground(engine); break;
        case SDL_APP_DIDENTERFOREGROUND: EnterForeground(engine); break;
        case SDL_APP_LOWMEMORY: ReleaseUnusedMemory(engine); break;
        case SDL_APP_TERMINATING: Terminate(engine); break;
        default: break;
    }
}

int SdlBackend::WatchAppEvents(void* backend, SDL_Event* e) {
    auto* self = static_cast<SdlBackend*>(backend);
    if (e->type == SDL_APP_WILLENTERBACKGROUND) self->offScreen_ = true;
    return 0;
}

void SdlBackend::EnterBackground(Engine& engine) {
    // Phones and desktops report a change more than once (minimised, then
    // the app's background); the game hears of it once.
    offScreen_ = true;
    if (background_) return;
    background_ = true;
    engine.audio().SetPaused(true);
    engine.NotifyBackground(true);
    // After the listeners, which may have saved something of their own.
    engine.store.Flush();
}

void SdlBackend::EnterForeground(Engine& engine) {
    // A window shown or restored at launch, or from a maximised size, is
    // no return from the background.
    if (!background_) return;
    background_ = false;
    offScreen_ = false;
    exposed_ = true;  // the system may have drawn over the surface meanwhile
    if (renderer_) renderer_->ForgetWindowPixels();  // or given it a new one
    engine.audio().SetPaused(false);
    engine.NotifyBackground(false);
}

void SdlBackend::ReleaseUnusedMemory(Engine& engine) {
    engine.log.Write("Low memory: unused pictures and sounds released");
    engine.ReleaseUnusedSounds();
    // Pictures go once the next frame (in the foreground) has shown what
    // it still needs: freeing them is a GL call.
    releasePending_ = true;
}

void SdlBackend::Terminate(Engine& engine) {
    engine.log.Write("The system ends the app");
    engine.store.Close();
    closed_ = true;
}

void SdlBackend::DrawFrame(Engine& engine) {
    engine.screenSize = Vec2(drawableW_, drawableH_);
    renderer_->Draw(engine, drawableW_, drawableH_);
}

void SdlBackend::DrawOnce(Engine& engine) {
    DrawableSize(drawableW_, drawableH_);
    DrawFrame(engine);
    glFinish();
}

const std::vector<std::uint8_t>& SdlBackend::Capture() {
    CaptureFrame();
    return lastFrame_;
}

void SdlBackend::Resize(int width, int height) {
    SDL_SetWindowSize(window_, width, height);
    DrawableSize(drawableW_, drawableH_);
}

int SdlBackend::drawCalls() const { return renderer_ ? renderer_->drawCalls() : 0; }
long SdlBackend::textLayoutsBuilt() const { return renderer_ ? renderer_->textLayoutsBuilt() : 0; }
std::vector<std::string> SdlBackend::loadedPictures() const {
    return renderer_ ? renderer_->loadedPictures() : std::vector<std::string>{};
}
int SdlBackend::boardDrawCalls() const { return renderer_ ? renderer_->boardDrawCalls() : 0; }
long SdlBackend::partialRedraws() const { return renderer_ ? renderer_->partialRedraws() : 0; }
ScreenRegion SdlBackend::lastRedrawRegion() const { return renderer_ ? renderer_->lastRedrawRegion() : ScreenRegion{}; }
bool SdlBackend::holdsFrameCopy() const { return renderer_ && renderer_->holdsFrameCopy(); }
bool SdlBackend::windowKeepsPixels() const { return renderer_ && renderer_->windowKeepsPixels(); }
void SdlBackend::AssumeWindowKeepsPixels() {
    if (renderer_) renderer_->SetWindowKeepsPixels(true);
}

void SdlBackend::CaptureFrame() {
    lastW_ = drawableW_;
    lastH_ = drawableH_;
    lastFrame_.resize(static_cast<size_t>(lastW_) * lastH_ * 4);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, lastW_, lastH_, GL_RGBA, GL_UNSIGNED_BYTE, lastFrame_.data());
    // GL rows start at the bottom; turned over in place, without a second
    // copy of the frame.
    const size_t stride = static_cast<size_t>(lastW_) * 4;
    for (int y = 0; y < lastH_ / 2; ++y)
        std::swap_ranges(lastFrame_.begin() + static_cast<std::ptrdiff_t>(y * stride),
                         lastFrame_.begin() + static_cast<std::ptrdiff_t>((y + 1) * stride),
                         lastFrame_.begin() + static_cast<std::ptrdiff_t>((lastH_ - 1 - y) * stride));
    for (size_t i = 3; i < lastFrame_.size(); i += 4) lastFrame_[i] = 255;
}

float SdlBackend::ScreenDpi() const {
    float diagonal = 0;
    const int display = SDL_GetWindowDisplayIndex(window_);
    // Values no screen has are a driver's guess, not a measurement.
    if (display >= 0 && SDL_GetDisplayDPI(display, &diagonal, nullptr, nullptr) == 0 && diagonal >= 40 &&
        diagonal <= 1000)
        return diagonal;
    int winW = 0, winH = 0, drawW = 0, drawH = 0;
    SDL_GetWindowSize(window_, &winW, &winH);
    DrawableSize(drawW, drawH);
    if (winW > 0 && drawW > winW) return Engine::DefaultScreenDpi * static_cast<float>(drawW) / static_cast<float>(winW);
    return Engine::DefaultScreenDpi;
}

double SdlBackend::RefreshRate() const {
    SDL_DisplayMode mode{};
    const int display = SDL_GetWindowDisplayIndex(window_);
    if (display >= 0 && SDL_GetCurrentDisplayMode(display, &mode) == 0 && mode.refresh_rate > 0)
        return mode.refresh_rate;
    return 60.0;
}

void SdlBackend::WaitUntil(Uint64 deadline, bool still) {
    const double freq = static_cast<double>(SDL_GetPerformanceFrequency());
    const Uint64 now = SDL_GetPerformanceCounter();
    if (now >= deadline) return;
    const int ms = static_cast<int>((deadline - now) * 1000.0 / freq);
    if (ms <= 0) return;
    if (still)
        SDL_WaitEventTimeout(nullptr, ms);  // an event leaves it in the queue for the next frame
    else
        SDL_Delay(static_cast<Uint32>(ms));
}

void SdlBackend::Run(Engine& engine, InputFeeder& feeder, int frames, const std::function<void(double)>& beforeFrame) {
    Uint64 last = SDL_GetPerformanceCounter();
    const double freq = static_cast<double>(SDL_GetPerformanceFrequency());
    // Frames follow the display's rate whether or not the swap waits for
    // it; a run on a fixed step (screenshots) goes as fast as it can.
    const Uint64 period = static_cast<Uint64>(freq / RefreshRate());
    Uint64 deadline = last;
    SDL_AddEventWatch(WatchAppEvents, this);
    for (long n = 0; frames < 0 || n < frames; ++n) {
        feeder.BeginFrame();
        SDL_Event e;
        while (SDL_PollEvent(&e)) HandleEvent(engine, feeder, e);
        if (QuitSignal::Received()) engine.Quit();
        if (closed_ || engine.quitRequested()) break;
        DrawableSize(drawableW_, drawableH_);
        engine.screenSize = Vec2(drawableW_, drawableH_);
        const Uint64 now = SDL_GetPerformanceCounter();
        // A long stall (a dragged window, a breakpoint) counts as one slow frame.
        const float dt = fixedStep_ > 0 ? static_cast<float>(fixedStep_)
                                        : std::min(0.1f, static_cast<float>((now - last) / freq));
        last = now;
        const double frameTime = engine.time.time + dt;
        if (beforeFrame) beforeFrame(frameTime);
        const long loadsBefore = engine.sceneLoads();
        engine.Frame(dt, frameTime);
        engine.screenSize = Vec2(drawableW_, drawableH_);
        const bool lastOne = frames >= 0 && n + 1 == frames;
        // A scene loaded at the end of this frame has not started yet: its
        // behaviours have not hidden what they hide, so the old picture
        // stays one more frame.
        const bool unstarted = engine.sceneLoads() != loadsBefore && !lastOne;
        // A frame that would show what the screen already shows is neither
        // drawn nor swapped; the game itself still ran.
        const bool onScreen = !offScreen_;
        const bool gathered = onScreen && !unstarted;
        const bool changed = gathered && renderer_->Prepare(engine, drawableW_, drawableH_);
        if (gathered) ++framesGathered_;
        if (gathered && releasePending_) {
            renderer_->ReleaseUnused();
            releasePending_ = false;
        }
        if (onScreen && (changed || (exposed_ && !unstarted) || lastOne)) {
            fences_->WaitForRoom();
            renderer_->Submit();
            if (lastOne && keepLastFrame_) CaptureFrame();
            SwapWindow();
            fences_->FrameQueued();
            if (++framesPresented_ == 1) {
                log_.Write(launchShown_ ? FirstFrameLine("First GL frame presented") : FirstFrameLine());
                renderer_->BuildMeshPrograms();  // what the first frame could do without
            }
            exposed_ = false;
        }
        if (fixedStep_ > 0) continue;
        deadline += period;
        const Uint64 after = SDL_GetPerformanceCounter();
        if (deadline + period < after) deadline = after;  // fell behind: start again from now
        // Frames that input woke early must not push the schedule ahead.
        if (deadline > after + period) deadline = after + period;
        WaitUntil(deadline, !changed);
    }
    SDL_DelEventWatch(WatchAppEvents, this);
    if (keepLastFrame_ && lastFrame_.empty() && !offScreen_) {
        DrawFrame(engine);
        CaptureFrame();
    }
}

bool SdlBackend::SaveScreenshot(Engine& engine, const std::string& path) {
    if (lastFrame_.empty()) {
        if (offScreen_) {
            engine.log.Write("No screenshot: the app was in the background and drew nothing");
            return false;
        }
        CaptureFrame();
    }
    if (!WritePng(path, lastW_, lastH_, lastFrame_)) {
        engine.log.Write("Cannot write the screenshot \"" + path + "\"");
        return false;
    }
    return true;
}

}  // namespace twinpath
