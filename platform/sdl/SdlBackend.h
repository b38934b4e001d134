#pragma once

#include <SDL_stdinc.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/Backend.h"
#include "platform/sdl/AppLifecycle.h"
#include "platform/sdl/FrameFences.h"
#include "platform/sdl/GlWindow.h"
#include "render/RedrawRegion.h"

union SDL_Event;

namespace twinpath {

class Renderer;
class Log;
class PictureAhead;

// The real backend's frame loop, on a window with a GL context
// (GlWindow): SDL events become engine input (SdlInput) or app states
// (AppLifecycle), and each frame is drawn by the Renderer, or not at all
// when it would show what the screen already shows.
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
    float ScreenDpi() const { return window_.ScreenDpi(); }
    // The picture `image` comes from `ahead` (decoded while the window
    // opened) when it is first drawn. Call after Open().
    void TakePictureAhead(const std::string& image, std::unique_ptr<PictureAhead> ahead);

private:
    void HandleEvent(Engine& engine, InputFeeder& feeder, const SDL_Event& e);
    void DrawFrame(Engine& engine);
    // Sleeps until `deadline` (performance-counter ticks). A still screen
    // wakes early for input.
    void WaitUntil(Uint64 deadline, bool still);
    void CaptureFrame();

    Log& log_;
    GlWindow window_;
    AppLifecycle lifecycle_;
    bool closed_ = false;
    bool exposed_ = true;  // the window needs drawing whatever the draw list says
    double fixedStep_ = 0;  // 0: frames follow the wall clock
    int drawableW_ = 0, drawableH_ = 0;
    bool keepLastFrame_ = false;
    std::vector<std::uint8_t> lastFrame_;  // RGBA, top row first
    int lastW_ = 0, lastH_ = 0;
    long framesPresented_ = 0;
    bool launchShown_ = false;
    long framesGathered_ = 0;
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
    RedrawRegions lastRedrawRegions() const;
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
    bool inBackground() const { return lifecycle_.offScreen(); }
    int frameWidth() const { return lastW_; }
    int frameHeight() const { return lastH_; }
    void Resize(int width, int height);
    // The context's kind, once Open has made one.
    GlApi glApi() const { return window_.glApi(); }
    bool hasContext() const { return window_.hasContext(); }
};

}  // namespace twinpath
