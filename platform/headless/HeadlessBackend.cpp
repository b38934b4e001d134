/*
 * Turns each pass into one engine step: a caught signal becomes a quit request, input is fed, then
 * the engine runs a frame.
 */
#include "platform/headless/HeadlessBackend.h"

#include "engine/Engine.h"
#include "engine/QuitSignal.h"

namespace twinpath {

void HeadlessBackend::Run(Engine& engine, InputFeeder& feeder, int frames,
                          const std::function<void(double)>& beforeFrame) {
    for (long n = 0; frames < 0 || n < frames; ++n) {
        if (QuitSignal::Received()) engine.Quit();
        if (engine.quitRequested()) break;
        // Counted from the engine's frames, not from n: after 49 frames at 0.02 s a step, now is
        // 1.0.
        const long frame = engine.time.frameCount + 1;
        const double now = static_cast<double>(frame) * step_;
        feeder.BeginFrame();
        if (beforeFrame) beforeFrame(now);
        engine.Frame(static_cast<float>(step_), now);
    }
}

bool HeadlessBackend::SaveScreenshot(Engine& engine, const std::string& path) {
    engine.log.Write("No screenshot in a headless run: \"" + path + "\" not written");
    return false;
}

}  // namespace twinpath
