#pragma once

// The game's window for the render tests: 540 x 960 (or the size given) on
// SDL's offscreen driver (no display needed), with the dummy audio device. The context is
// desktop OpenGL 3.3 core unless `gles` or TWINPATH_GL=es asks for ES 3.0
// (ctest runs the render tests once under each).

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>

#include "platform/sdl/SdlBackend.h"
#include "resources/AssetManifest.h"

namespace twinpath {

// Null, with the reason in `error`, where no context can be had. A context
// whose shaders do not build is a failure, not a machine without GL.
// The offscreen driver keeps the surface it was opened with: a window
// resized later draws beyond it into nothing.
inline std::unique_ptr<SdlBackend> OpenOffscreenWindow(Log& log, std::string& error, bool gles = false, int width = 540,
                                                       int height = 960) {
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    auto backend = std::make_unique<SdlBackend>(log);
    WindowConfig config{width, height, false, "Twin Path", AssetDirectory()};
    config.gles = gles;
    if (!backend->Open(config, error)) {
        if (backend->hasContext()) ADD_FAILURE() << error;
        return nullptr;
    }
    return backend;
}

}  // namespace twinpath
