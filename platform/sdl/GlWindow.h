#pragma once

// The game's window and its GL context: a resizable, high-DPI window with
// an OpenGL 3.3 core context, or OpenGL ES 3.0 when asked for or when no
// core context can be had. On X11 the context is the game's own, through
// EGL, where it can be (platform/sdl/EglWindowContext).

#include <SDL_stdinc.h>

#include <functional>
#include <memory>
#include <string>

struct SDL_Window;

namespace twinpath {

// The OpenGL the window's context speaks: 3.3 core on desktops, ES 3.0 on
// phones (and wherever no core context can be had).
enum class GlApi { Desktop, Es };

struct WindowConfig {
    int width = 540, height = 960;
    bool fullscreen = false;
    std::string title = "Twin Path";
    std::string assetDir;  // generated pictures and sounds
    bool gles = false;     // ES 3.0 from the start (also TWINPATH_GL=es)
    // Texts drawn from the glyphs baked into this folder, as the web build
    // draws them, in place of the fonts; "" draws with the fonts.
    std::string bakedGlyphs = {};
};

class EglWindowContext;
class Log;
class PictureAhead;

class GlWindow {
public:
    explicit GlWindow(Log& log);
    ~GlWindow();
    GlWindow(const GlWindow&) = delete;
    GlWindow& operator=(const GlWindow&) = delete;

    // A window with a current context; false (with `error` set) when no
    // window or context can be made. `windowMade`, when given, runs once:
    // after the window is made and before its context, or before both
    // where they come together.
    bool Open(const WindowConfig& config, std::string& error, std::function<void()> windowMade = {});
    // Puts the picture taken ahead on the new window before its context is
    // made, where it is the window's size (platform/sdl/LaunchPicture);
    // false, with the reason logged, where it cannot.
    bool ShowLaunchPicture(PictureAhead& ahead);

    // The window's size in pixels, which the GL draws, and in the window
    // system's units, which mouse events come in.
    void DrawableSize(int& width, int& height) const;
    void Size(int& width, int& height) const;
    void SetSize(int width, int height);
    void Swap();
    // Dots per inch of the drawable pixels: what the display reports, else
    // the high-DPI window's scale times the default.
    float ScreenDpi() const;
    // Frames per second of the window's display; 60 where it reports none.
    double RefreshRate() const;
    // The context's kind, once Open has made one.
    GlApi glApi() const { return glApi_; }
    bool hasContext() const { return context_ != nullptr || ownContext_ != nullptr; }

private:
    enum class Opened { Yes, NoWindow, NoContext };
    void RunWindowMade();
    // A window and a context of `api`; on failure `error` says which could
    // not be made, and no window is left.
    Opened OpenWindowWithContext(const WindowConfig& config, GlApi api, std::string& error);
    // The window of `config`, with SDL's `kind` flag (SDL_WINDOW_OPENGL, or
    // none for a context of our own); false with `error` set.
    bool MakeWindow(const WindowConfig& config, Uint32 kind, std::string& error);
    // The same on X11, with a context of the game's own through EGL.
    Opened OpenX11WithOwnContext(const WindowConfig& config, GlApi api, std::string& error);

    Log& log_;
    SDL_Window* window_ = nullptr;
    void* context_ = nullptr;  // SDL's context, or none with a context of our own
    std::unique_ptr<EglWindowContext> ownContext_;
    GlApi glApi_ = GlApi::Desktop;
    std::function<void()> windowMade_;
};

// The context a window asks for first: ES when `esAsked` (--gles) or when
// the environment says TWINPATH_GL=es, the only place that variable is read
// (tests choose the context with it). A value other than es or desktop is
// logged as a warning and ignored.
GlApi RequestedGlApi(bool esAsked, Log& log);

}  // namespace twinpath
