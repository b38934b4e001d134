/*
 * Opens one window with a current GL context by trying a chain of ways, each a window and context
 * made together and dropped together on failure. Open starts SDL's video, picks the kind of GL,
 * runs the attempts and calls the caller's hook once on the way. A context of the game's own and
 * one of SDL's exclude each other, so sizes and swaps go through whichever exists. The remaining
 * calls ask SDL about the window or its display and need Open to have succeeded.
 */
#include "platform/sdl/GlWindow.h"

#include <SDL.h>
#include <epoxy/gl.h>

#include <cstdlib>
#include <string_view>

#include "engine/Engine.h"
#include "engine/Log.h"
#include "platform/sdl/EglWindowContext.h"
#include "platform/sdl/LaunchPicture.h"
#include "platform/sdl/PictureAhead.h"
#include "platform/sdl/SdlSystem.h"

namespace twinpath {

GlWindow::GlWindow(Log& log) : log_(log) {}

// The contexts go before the window they draw on, and the video system goes last.
GlWindow::~GlWindow() {
    ownContext_.reset();
    if (context_) SDL_GL_DeleteContext(context_);
    if (window_) SDL_DestroyWindow(window_);
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

// Overwrites window_ without destroying what it held, so each attempt that fails after this has to
// destroy its window and null the pointer before the next.
bool GlWindow::MakeWindow(const WindowConfig& config, Uint32 kind, std::string& error) {
    Uint32 flags = kind | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
    if (config.fullscreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
    window_ = SDL_CreateWindow(config.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, config.width,
                               config.height, flags);
    if (!window_) error = std::string("cannot open a window: ") + SDL_GetError();
    return window_ != nullptr;
}

// SDL reads these attributes when it makes the window and the context, so they are set again for
// each attempt, ahead of MakeWindow.
GlWindow::Opened GlWindow::OpenWindowWithContext(const WindowConfig& config, GlApi api, std::string& error) {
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

GlWindow::Opened GlWindow::OpenX11WithOwnContext(const WindowConfig& config, GlApi api, std::string& error) {
    if (!MakeWindow(config, 0, error)) return Opened::NoWindow;
    // Runs on the first window only: a retry with ES finds the hook already spent. What the hook
    // put on a window is lost if its context fails, as that window is destroyed.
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

// The window for a context of our own is made without SDL_WINDOW_OPENGL, so its pixels are asked
// for by the call that needs no GL window.
void GlWindow::DrawableSize(int& width, int& height) const {
    if (ownContext_)
        SDL_GetWindowSizeInPixels(window_, &width, &height);
    else
        SDL_GL_GetDrawableSize(window_, &width, &height);
}

void GlWindow::Size(int& width, int& height) const { SDL_GetWindowSize(window_, &width, &height); }

void GlWindow::SetSize(int width, int height) { SDL_SetWindowSize(window_, width, height); }

void GlWindow::Swap() {
    if (ownContext_)
        ownContext_->Swap();
    else
        SDL_GL_SwapWindow(window_);
}

// The comparison is exact: TWINPATH_GL=ES warns and gives desktop, while unset or empty gives
// desktop silently. With `esAsked` the variable is not looked at, so a bad value goes unmentioned.
GlApi RequestedGlApi(bool esAsked, Log& log) {
    if (esAsked) return GlApi::Es;
    const char* value = std::getenv("TWINPATH_GL");
    if (!value || !*value || std::string_view(value) == "desktop") return GlApi::Desktop;
    if (std::string_view(value) == "es") return GlApi::Es;
    log.Warn("TWINPATH_GL is neither es nor desktop; using desktop OpenGL");
    return GlApi::Desktop;
}

void GlWindow::RunWindowMade() {
    if (!windowMade_) return;
    // Taken out and cleared before the call, so a hook that leads back here does not run twice.
    // The explicit null is needed because a moved-from std::function may still hold something.
    const std::function<void()> made = std::move(windowMade_);
    windowMade_ = nullptr;
    made();
}

// Returns false at once when the hook runs ahead of the window, as it does where SDL makes window
// and context together.
bool GlWindow::ShowLaunchPicture(PictureAhead& ahead) {
    if (!window_) return false;
    int width = 0, height = 0;
    SDL_GetWindowSizeInPixels(window_, &width, &height);
    const RgbaImage* picture = ahead.AtSize(width, height);
    // Stands as the reason when `picture` is null, since PutLaunchPicture is then skipped;
    // otherwise that call can replace it.
    std::string why = "the title picture is not the window's size";
    if (!picture || !PutLaunchPicture(window_, *picture, why)) {
        log_.Write("No launch picture: " + why);
        return false;
    }
    log_.Write(FirstFrameLine() + ": the title, put on the window while the GL starts");
    return true;
}

// Go by the result, not by `error`: a failed early attempt leaves its text there even when a later
// one succeeds.
bool GlWindow::Open(const WindowConfig& config, std::string& error, std::function<void()> windowMade) {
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
    using OpenFn = Opened (GlWindow::*)(const WindowConfig&, GlApi, std::string&);
    // Only a missing context leads to a second try with ES; a window that could not be made ends
    // this way of opening at once. The first reason is saved because the ES try overwrites
    // `error`.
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
    // Starting as a failure sends every system but X11 straight to SDL's own way below. On X11
    // with desktop GL wanted, up to six attempts can follow: our EGL, SDL's EGL and GLX, each with
    // 3.3 core and then ES.
    Opened opened = Opened::NoWindow;
    // Where SDL makes the window with its context, there is none before.
    if (!(eglOurs && x11)) RunWindowMade();
    if (x11 && eglOurs) {
        opened = openWithFallbacks(&GlWindow::OpenX11WithOwnContext);
        if (opened != Opened::Yes) log_.Warn("No context of our own through EGL (" + error + "); SDL makes one");
    }
    if (opened != Opened::Yes) opened = openWithFallbacks(&GlWindow::OpenWindowWithContext);
    if (opened != Opened::Yes && eglOurs && x11) {
        log_.Warn("No window through EGL (" + error + "); trying GLX");
        SDL_SetHint(SDL_HINT_VIDEO_X11_FORCE_EGL, "0");
        opened = openWithFallbacks(&GlWindow::OpenWindowWithContext);
    }
    RunWindowMade();  // where the window for a context of our own could not be made
    if (opened != Opened::Yes) return false;
    const GLubyte* version = glGetString(GL_VERSION);
    log_.Write(std::string("OpenGL context: ") + (version ? reinterpret_cast<const char*>(version) : "unknown"));
    // One swap per display refresh; this SDL call acts on SDL's current context, so it is left out
    // for our own.
    if (!ownContext_) SDL_GL_SetSwapInterval(1);
    return true;
}

// A reported value counts only from 40 to 1000 inclusive. Otherwise the window's scale decides:
// 540 units wide with 1080 pixels gives twice the default, and equal widths give the default
// itself.
float GlWindow::ScreenDpi() const {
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

// SDL gives a refresh rate of 0 when it is unspecified, so that falls to 60 just like a failed
// query.
double GlWindow::RefreshRate() const {
    SDL_DisplayMode mode{};
    const int display = SDL_GetWindowDisplayIndex(window_);
    if (display >= 0 && SDL_GetCurrentDisplayMode(display, &mode) == 0 && mode.refresh_rate > 0)
        return mode.refresh_rate;
    return 60.0;
}

}  // namespace twinpath
