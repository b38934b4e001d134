#pragma once

#include <SDL_stdinc.h>

#include <atomic>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/Backend.h"
#include "platform/sdl/FrameFences.h"
#include "render/RedrawRegion.h"

struct SDL_Window;
union SDL_Event;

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
};

class EglWindowContext;
class Renderer;
class Log;
class PictureAhead;

// The real backend: a resizable, high-DPI window with an OpenGL 3.3 core
// context, or OpenGL ES 3.0 when asked for or when no core context can be
// had; SDL events become engine input.
class SdlBackend : public Backend {
public:
    explicit SdlBackend(Log& log);
    ~SdlBackend() override;

    // False (with `error` set) when no window or context can be made.
    // `windowMade`, when given, runs once: after the window is made and
    // before its context, or before both where they come together.
    bool Open(const WindowConfig& config, std::string& error, std::function<void()> windowMade = {});
    // Puts the picture taken ahead on the new window before its context is
    // made, where it is the window's size (platform/sdl/LaunchPicture);
    // false, with the reason logged, where it cannot. The loop's first frame
    // is then logged as the GL's first.
    bool ShowLaunchPicture(PictureAhead& ahead);
    void Run(Engine& engine, InputFeeder& feeder, int frames,
             const std::function<void(double)>& beforeFrame) override;
    bool SaveScreenshot(Engine& engine, const std::string& path) override;
    // Advance the game clock by a fixed step per frame instead of the wall
    // clock, so a screenshot after N frames shows the same moment each time.
    void SetFixedStep(double seconds) { fixedStep_ = seconds; }
    // Run keeps the pixels of its last frame (a whole screen of them) for
    // a screenshot or a test to read; a run that will not ask frees them.
    void KeepLastFrame(bool keep) { keepLastFrame_ = keep; }
    // Dots per inch of the window's drawable pixels: what the display
    // reports, else the high-DPI window's scale times the default.
    float ScreenDpi() const;
    // The picture `image` comes from `ahead` (decoded while the window
    // opened) when it is first drawn. Call after Open().
    void TakePictureAhead(const std::string& image, std::unique_ptr<PictureAhead> ahead);

private:
    void HandleEvent(Engine& engine, InputFeeder& feeder, const SDL_Event& e);
    void RunWindowMade();
    void DrawFrame(Engine& engine);
    // Frames per second of the window's display; 60 where it reports none.
    double RefreshRate() const;
    // Sleeps until `deadline` (performance-counter ticks). A still screen
    // wakes early for input.
    void WaitUntil(Uint64 deadline, bool still);
    void CaptureFrame();
    enum class Opened { Yes, NoWindow, NoContext };
    // A window and a context of `api`; on failure `error` says which could
    // not be made, and no window is left.
    Opened OpenWindowWithContext(const WindowConfig& config, GlApi api, std::string& error);
    // The window of `config`, with SDL's `kind` flag (SDL_WINDOW_OPENGL, or
    // none for a context of our own); false with `error` set.
    bool MakeWindow(const WindowConfig& config, Uint32 kind, std::string& error);
    // The same on X11, with a context of the game's own through EGL.
    Opened OpenX11WithOwnContext(const WindowConfig& config, GlApi api, std::string& error);
    // The window's size in pixels, and its swap, for either kind of context.
    void DrawableSize(int& width, int& height) const;
    void SwapWindow();

    // The app's states: on a phone its lifecycle, on a desktop a window
    // minimised or hidden. In the background nothing touches GL (the
    // system may take the surface away), sounds hold and the store is
    // folded into its file, since the app may be stopped without notice.
    void EnterBackground(Engine& engine);
    void EnterForeground(Engine& engine);
    void ReleaseUnusedMemory(Engine& engine);
    void Terminate(Engine& engine);
    // Runs as the system posts an event, possibly on another thread: shuts
    // the draw gate before the queue is read.
    static int WatchAppEvents(void* backend, SDL_Event* e);

    SDL_Window* window_ = nullptr;
    void* context_ = nullptr;  // SDL's context, or none with a context of our own
    std::unique_ptr<EglWindowContext> ownContext_;
    bool closed_ = false;
    GlApi glApi_ = GlApi::Desktop;
    bool exposed_ = true;  // the window needs drawing whatever the draw list says
    double fixedStep_ = 0;  // 0: frames follow the wall clock
    int drawableW_ = 0, drawableH_ = 0;
    bool keepLastFrame_ = false;
    std::vector<std::uint8_t> lastFrame_;  // RGBA, top row first
    int lastW_ = 0, lastH_ = 0;
    long framesPresented_ = 0;
    std::function<void()> windowMade_;
    bool launchShown_ = false;
    long framesGathered_ = 0;
    std::atomic<bool> offScreen_{false};
    bool background_ = false;  // the game was told of the background and not yet of the return
    bool releasePending_ = false;  // pictures to free after the next gathered frame
    Log& log_;
    std::unique_ptr<Renderer> renderer_;
    std::unique_ptr<FrameFences> fences_;  // made and freed with the context

public:
    // Draw calls of the last frame, in all and for the board.
    int drawCalls() const;
    long textLayoutsBuilt() const;
    int boardDrawCalls() const;
    // Frames drawn in part over the copy of the frame before (a still
    // board whose clock ticks), and the pixels the last of them drew.
    long partialRedraws() const;
    ScreenRegion lastRedrawRegion() const;
    bool holdsFrameCopy() const;
    // Whether partial redraws draw straight onto the window (its swap keeps
    // the pixels), or over a copy of the frame of their own.
    bool windowKeepsPixels() const;
    // For a surface known to keep its pixels whatever its EGL says: a
    // pbuffer (the offscreen driver's), whose swap changes nothing.
    void AssumeWindowKeepsPixels();
    std::vector<std::string> loadedPictures() const;
    // Draws one frame and waits for it (tests and benchmarks).
    void DrawOnce(Engine& engine);
    // The pixels of the last drawn frame, RGBA, top row first.
    const std::vector<std::uint8_t>& Capture();
    // The pixels Run kept of its last frame, as they went to the window.
    const std::vector<std::uint8_t>& lastFrame() const { return lastFrame_; }
    // Frames the loop drew and swapped since the window opened.
    long framesPresented() const { return framesPresented_; }
    // Frames gathered into a draw list (each may upload pictures).
    long framesGathered() const { return framesGathered_; }
    bool inBackground() const { return offScreen_; }
    int frameWidth() const { return lastW_; }
    int frameHeight() const { return lastH_; }
    void Resize(int width, int height);
    // The context's kind, once Open has made one.
    GlApi glApi() const { return glApi_; }
    bool hasContext() const { return context_ != nullptr || ownContext_ != nullptr; }
};

// The context a window asks for first: ES when `esAsked` (--gles) or when
// the environment says TWINPATH_GL=es, the only place that variable is read
// (tests choose the context with it). A value other than es or desktop is
// logged as a warning and ignored.
GlApi RequestedGlApi(bool esAsked, Log& log);

}  // namespace twinpath
