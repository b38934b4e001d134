#pragma once

#include "engine/Backend.h"

namespace twinpath {

// No window and nothing drawn: every frame lasts exactly 1/fps and the
// current time is frames x step, so runs repeat exactly.
class HeadlessBackend : public Backend {
public:
    explicit HeadlessBackend(float fps) : step_(1.0 / fps) {}
    void Run(Engine& engine, InputFeeder& feeder, int frames,
             const std::function<void(double)>& beforeFrame) override;
    bool SaveScreenshot(Engine& engine, const std::string& path) override;

private:
    double step_;
};

}  // namespace twinpath
