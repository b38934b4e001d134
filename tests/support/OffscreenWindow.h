#pragma once

// The game's window for the render tests: 540 x 960 on SDL's offscreen
// driver (no display needed), with the dummy audio device.

#include <cstdlib>
#include <memory>
#include <string>

#include "platform/sdl/SdlBackend.h"
#include "resources/AssetManifest.h"

namespace twinpath {

// Null, with the reason in `error`, where no OpenGL 3.3 context can be had.
inline std::unique_ptr<SdlBackend> OpenOffscreenWindow(Log& log, std::string& error) {
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    auto backend = std::make_unique<SdlBackend>(log);
    if (!backend->Open(WindowConfig{540, 960, false, "Twin Path", AssetDirectory()}, error)) return nullptr;
    return backend;
}

}  // namespace twinpath
