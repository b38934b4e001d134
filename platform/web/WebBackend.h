#pragma once

// The browser's frame loop: one frame per animation frame of the page
// (emscripten_set_main_loop), drawn with WebGL 2 on the page's canvas by
// the desktop's renderer. Page events (touch, mouse, wheel, keys) wait in
// a queue for the next frame, as SDL's do; the page hidden is the app's
// background.

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/Backend.h"
#include "engine/Math.h"

namespace twinpath {

class Engine;
class Log;
class Renderer;
class WebAudio;

class WebBackend : public Backend {
public:
    WebBackend(Log& log, std::string assetDir);
    ~WebBackend() override;

    // The WebGL 2 context on the page's canvas; false (with `error`) where
    // the browser has none.
    bool Open(std::string& error);
    // Starts the page's frame loop and returns; the frames run from the
    // browser, until the engine quits or `frames` frames ran.
    void Run(Engine& engine, InputFeeder& feeder, int frames,
             const std::function<void(double)>& beforeFrame) override;
    bool SaveScreenshot(Engine& engine, const std::string& path) override;

    // The desktop's rule: the default density times the pixels per CSS pixel.
    float ScreenDpi() const;
    // The density stays as the engine has it (given on the command line).
    void KeepDpi() { followDpi_ = false; }
    // Opened by the first gesture, as browsers let sound start only then.
    void SetAudio(WebAudio* audio) { audio_ = audio; }
    // While `hold` says so, the game's clock and scenes wait and nothing is
    // drawn: the canvas shows what it showed (the files a scene draws may
    // still be on their way).
    void HoldWhile(std::function<bool()> hold) { hold_ = std::move(hold); }
    // Runs after each frame put on screen, with the count so far.
    void OnPresented(std::function<void(long)> presented) { presented_ = std::move(presented); }
    // The page hidden (switched away from, closed, locked) or shown again.
    void PageHidden(bool hidden);

    bool inBackground() const { return background_; }
    // The canvas in device pixels.
    Vec2 drawableSize() const { return Vec2(drawableW_, drawableH_); }
    long framesPresented() const { return framesPresented_; }

    // What the page's events leave for the next frame (CSS pixels, from
    // the canvas's top-left corner).
    struct PageInput {
        enum Kind { PointerDown, PointerMove, PointerUp, TouchDown, TouchMove, TouchUp, Wheel, Key };
        explicit PageInput(Kind k) : kind(k) {}
        Kind kind;
        int finger = 0;
        float x = 0, y = 0;
        float wheel = 0;
        std::string key;
    };
    void Queue(PageInput input) { pending_.push_back(std::move(input)); }
    // The first gesture of the page: sound may start now.
    void Gesture();

private:
    static void Tick(void* self);
    void Frame();
    void FollowCanvasSize();
    Vec2 ToDrawable(float cssX, float cssY) const;

    Log& log_;
    std::string assetDir_;
    std::unique_ptr<Renderer> renderer_;
    int context_ = 0;
    Engine* engine_ = nullptr;
    InputFeeder* feeder_ = nullptr;
    std::function<void(double)> beforeFrame_;
    std::function<bool()> hold_;
    std::function<void(long)> presented_;
    WebAudio* audio_ = nullptr;
    std::vector<PageInput> pending_;
    int frames_ = -1;
    long framesRun_ = 0, framesPresented_ = 0;
    double lastNow_ = 0;
    // A still screen runs no game frames until then (page time, seconds):
    // the game said nothing would change before it.
    double sleepUntil_ = 0;
    int drawableW_ = 1, drawableH_ = 1;
    double cssW_ = 1, cssH_ = 1, pixelRatio_ = 1;
    bool exposed_ = true;
    bool background_ = false;
    bool gestured_ = false;
    bool followDpi_ = true;
};

}  // namespace twinpath
