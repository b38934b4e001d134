#pragma once

#include <functional>
#include <string>

namespace twinpath {

class Engine;
class InputFeeder;

// A way to run the frame loop: a window with a GL renderer, or headless.
class Backend {
public:
    virtual ~Backend() = default;
    // Runs frames until the engine asks to quit, the window closes, or
    // `frames` frames have run (-1: no limit). `beforeFrame` gets the time of
    // the frame about to run, after the frame's own input was collected.
    virtual void Run(Engine& engine, InputFeeder& feeder, int frames,
                     const std::function<void(double frameTime)>& beforeFrame) = 0;
    // Writes what the last frame showed; false when there is no picture.
    virtual bool SaveScreenshot(Engine& engine, const std::string& path) = 0;
};

}  // namespace twinpath
