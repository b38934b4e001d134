#pragma once

#include <SDL_stdinc.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/Backend.h"
#include "platform/sdl/FrameFences.h"
#include "platform/sdl/RedrawRegion.h"

struct SDL_Window;
union SDL_Event;

namespace twinpath {

struct WindowConfig {
    int width = 540, height = 960;
    bool fullscreen = false;
    std::string title = "Twin Path";
    std::string assetDir;  // generated pictures and sounds
};

class Renderer;
class Log;

// The real backend: a resizable, high-DPI window with an OpenGL 3.3 core
// context; SDL events become engine input.
class SdlBackend : public Backend {
public:
    explicit SdlBackend(Log& log);
    ~SdlBackend() override;

    // False (with `error` set) when no window or context can be made.
    bool Open(const WindowConfig& config, std::string& error);
    void Run(Engine& engine, InputFeeder& feeder, int frames,
             const std::function<void(double)>& beforeFrame) override;
    bool SaveScreenshot(Engine& engine, const std::string& path) override;
    // Advance the game clock by a fixed step per frame instead of the wall
    // clock, so a screenshot after N frames shows the same moment each time.
    void SetFixedStep(double seconds) { fixedStep_ = seconds; }

private:
    void HandleEvent(Engine& engine, InputFeeder& feeder, const SDL_Event& e);
    void DrawFrame(Engine& engine);
    // Frames per second of the window's display; 60 where it reports none.
    double RefreshRate() const;
    // Sleeps until `deadline` (performance-counter ticks). A still screen
    // wakes early for input.
    void WaitUntil(Uint64 deadline, bool still);
    void CaptureFrame();

    SDL_Window* window_ = nullptr;
    void* context_ = nullptr;
    bool closed_ = false;
    bool exposed_ = true;  // the window needs drawing whatever the draw list says
    double fixedStep_ = 0;  // 0: frames follow the wall clock
    int drawableW_ = 0, drawableH_ = 0;
    std::vector<std::uint8_t> lastFrame_;  // RGBA, top row first
    int lastW_ = 0, lastH_ = 0;
    long framesPresented_ = 0;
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
    std::vector<std::string> loadedPictures() const;
    // Draws one frame and waits for it (tests and benchmarks).
    void DrawOnce(Engine& engine);
    // The pixels of the last drawn frame, RGBA, top row first.
    const std::vector<std::uint8_t>& Capture();
    // The pixels Run kept of its last frame, as they went to the window.
    const std::vector<std::uint8_t>& lastFrame() const { return lastFrame_; }
    // Frames the loop drew and swapped since the window opened.
    long framesPresented() const { return framesPresented_; }
    int frameWidth() const { return lastW_; }
    int frameHeight() const { return lastH_; }
    void Resize(int width, int height);
};

}  // namespace twinpath
