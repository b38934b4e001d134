#include "platform/sdl/SdlBackend.h"

#include <SDL.h>
#include <epoxy/gl.h>

#include <algorithm>
#include <cmath>

#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/QuitSignal.h"
#include "platform/sdl/BakedGlyphTexture.h"
#include "platform/sdl/FontAtlas.h"
#include "platform/sdl/ImageFile.h"
#include "platform/sdl/PictureAhead.h"
#include "platform/sdl/Renderer.h"
#include "platform/sdl/SdlInput.h"
#include "platform/sdl/SdlSystem.h"
#include "platform/sdl/WindowPixels.h"

namespace twinpath {

namespace {
// A still screen still looks up this often, in case a reason to draw came
// without an event.
constexpr double kLongestSleep = 1.0;
constexpr double kSignalLook = 0.2;
}  // namespace

SdlBackend::SdlBackend(Log& log)
    : log_(log), window_(log), lifecycle_([this] {
          exposed_ = true;  // the system may have drawn over the surface meanwhile
          if (renderer_) renderer_->ForgetWindowPixels();  // or given it a new one
      }) {}

SdlBackend::~SdlBackend() {
    renderer_.reset();  // its GL objects go before the context
    fences_.reset();
}

bool SdlBackend::ShowLaunchPicture(PictureAhead& ahead) {
    if (!window_.ShowLaunchPicture(ahead)) return false;
    launchShown_ = true;
    return true;
}

bool SdlBackend::Open(const WindowConfig& config, std::string& error, std::function<void()> windowMade) {
    if (!window_.Open(config, error, std::move(windowMade))) return false;
    window_.DrawableSize(drawableW_, drawableH_);
    fences_ = std::make_unique<FrameFences>();
    // The fonts, or the glyphs baked from them where asked (as the page draws).
    renderer_ = std::make_unique<Renderer>(log_, config.assetDir,
                                           [this, baked = config.bakedGlyphs]() -> std::unique_ptr<GlyphAtlas> {
                                               if (!baked.empty())
                                                   return std::make_unique<BakedGlyphTexture>(log_, baked, ReadPng);
                                               return std::make_unique<FontAtlas>(log_);
                                           });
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
    if (e.type == SDL_QUIT) closed_ = true;
    if (e.type == SDL_WINDOWEVENT &&
        (e.window.event == SDL_WINDOWEVENT_EXPOSED || e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED ||
         e.window.event == SDL_WINDOWEVENT_SHOWN || e.window.event == SDL_WINDOWEVENT_RESTORED))
        exposed_ = true;
    if (lifecycle_.Handle(engine, e)) return;
    int winW = 1, winH = 1;
    window_.Size(winW, winH);
    FeedInput(e, feeder, winW, winH, drawableW_, drawableH_);
}

void SdlBackend::DrawFrame(Engine& engine) {
    engine.screenSize = Vec2(drawableW_, drawableH_);
    renderer_->Draw(engine, drawableW_, drawableH_);
}

void SdlBackend::DrawOnce(Engine& engine) {
    window_.DrawableSize(drawableW_, drawableH_);
    DrawFrame(engine);
    glFinish();
}

const std::vector<std::uint8_t>& SdlBackend::Capture() {
    CaptureFrame();
    return lastFrame_;
}

void SdlBackend::Resize(int width, int height) {
    window_.SetSize(width, height);
    window_.DrawableSize(drawableW_, drawableH_);
}

int SdlBackend::drawCalls() const { return renderer_ ? renderer_->drawCalls() : 0; }
long SdlBackend::textLayoutsBuilt() const { return renderer_ ? renderer_->textLayoutsBuilt() : 0; }
std::vector<std::string> SdlBackend::loadedPictures() const {
    return renderer_ ? renderer_->loadedPictures() : std::vector<std::string>{};
}
int SdlBackend::boardDrawCalls() const { return renderer_ ? renderer_->boardDrawCalls() : 0; }
long SdlBackend::partialRedraws() const { return renderer_ ? renderer_->partialRedraws() : 0; }
ScreenRegion SdlBackend::lastRedrawRegion() const { return renderer_ ? renderer_->lastRedrawRegion() : ScreenRegion{}; }
RedrawRegions SdlBackend::lastRedrawRegions() const {
    return renderer_ ? renderer_->lastRedrawRegions() : RedrawRegions{};
}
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
    const Uint64 period = static_cast<Uint64>(freq / window_.RefreshRate());
    Uint64 deadline = last;
    // A long stall (a dragged window, a breakpoint) counts as one slow frame;
    // a sleep of a still screen counts whole, so the game's timers keep time.
    float longestStep = 0.1f;
    lifecycle_.StartWatching();
    for (long n = 0; frames < 0 || n < frames; ++n) {
        feeder.BeginFrame();
        SDL_Event e;
        while (SDL_PollEvent(&e)) HandleEvent(engine, feeder, e);
        if (QuitSignal::Received()) engine.Quit();
        if (closed_ || lifecycle_.terminated() || engine.quitRequested()) break;
        window_.DrawableSize(drawableW_, drawableH_);
        engine.screenSize = Vec2(drawableW_, drawableH_);
        const Uint64 now = SDL_GetPerformanceCounter();
        const float dt = fixedStep_ > 0 ? static_cast<float>(fixedStep_)
                                        : std::min(longestStep, static_cast<float>((now - last) / freq));
        longestStep = 0.1f;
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
        const bool onScreen = !lifecycle_.offScreen();
        const bool gathered = onScreen && !unstarted;
        const bool changed = gathered && renderer_->Prepare(engine, drawableW_, drawableH_);
        if (gathered) ++framesGathered_;
        if (gathered && lifecycle_.TakePictureRelease()) renderer_->ReleaseUnused();
        if (onScreen && (changed || (exposed_ && !unstarted) || lastOne)) {
            fences_->WaitForRoom();
            renderer_->Submit();
            if (lastOne && keepLastFrame_) CaptureFrame();
            window_.Swap();
            fences_->FrameQueued();
            // The cubes' programs wait for the first frame with cubes: built
            // from the driver's shader cache they take a few milliseconds,
            // and a title, menu or level picker need not hold them.
            if (++framesPresented_ == 1)
                log_.Write(launchShown_ ? FirstFrameLine("First GL frame presented") : FirstFrameLine());
            exposed_ = false;
        }
        // Asked every frame: it forgets the requests to stay awake.
        const double idle = engine.IdleSeconds();
        if (fixedStep_ > 0) continue;
        const Uint64 after = SDL_GetPerformanceCounter();
        // A still screen sleeps until input comes or the game next changes a
        // pixel (its clock's next second, a timer), not frame by frame.
        // A run of a set number of frames keeps the display's rate: its
        // frames are a measure of time.
        if (frames < 0 && !changed && !exposed_ && idle * freq > 2.0 * static_cast<double>(period)) {
            const double sleep = std::min(idle, kLongestSleep);
            // A quit signal brings no event: the wait looks for it between
            // short slices, without running a frame.
            const Uint64 end = after + static_cast<Uint64>(sleep * freq) + static_cast<Uint64>(freq / 1000);
            for (Uint64 t = after; t < end && !QuitSignal::Received(); t = SDL_GetPerformanceCounter()) {
                const double left = static_cast<double>(end - t) / freq;
                if (SDL_WaitEventTimeout(nullptr, static_cast<int>(std::ceil(std::min(left, kSignalLook) * 1000.0))))
                    break;
            }
            longestStep = static_cast<float>(sleep) + 0.1f;
            deadline = SDL_GetPerformanceCounter();
            continue;
        }
        deadline += period;
        if (deadline + period < after) deadline = after;  // fell behind: start again from now
        // Frames that input woke early must not push the schedule ahead.
        if (deadline > after + period) deadline = after + period;
        WaitUntil(deadline, !changed);
    }
    lifecycle_.StopWatching();
    log_.Write("Frames: " + std::to_string(framesGathered_) + " gathered, " + std::to_string(framesPresented_) +
               " presented, " + std::to_string(partialRedraws()) + " of them drawn in part");
    if (keepLastFrame_ && lastFrame_.empty() && !lifecycle_.offScreen()) {
        DrawFrame(engine);
        CaptureFrame();
    }
}

bool SdlBackend::SaveScreenshot(Engine& engine, const std::string& path) {
    if (lastFrame_.empty()) {
        if (lifecycle_.offScreen()) {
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
