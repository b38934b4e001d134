#pragma once

#include <string>

struct SDL_Window;

namespace twinpath {

// Whether the EGL (loaded on first use) names `name` among its client
// extensions, word for word; false where there is no EGL.
bool HasEglClientExtension(const char* name);

// A GL context of our own, through EGL, on an X11 window SDL made without
// GL. SDL's own GL window on X11 first starts GLX just to read its
// extensions, even when it then draws through EGL: with a software GL that
// is a second start of the whole driver, a good part of the time to the
// first frame. Elsewhere (phones, the offscreen driver, Wayland) SDL's GL
// window is used as it stands.
class EglWindowContext {
public:
    EglWindowContext() = default;
    ~EglWindowContext();
    EglWindowContext(const EglWindowContext&) = delete;
    EglWindowContext& operator=(const EglWindowContext&) = delete;

    // A current context of OpenGL 3.3 core, or of OpenGL ES 3.0 when `es`,
    // with 8-bit colour and a 24-bit depth buffer, on `window`. False (with
    // `error` set, and nothing kept) where there is none: not an X11
    // window, no EGL for X11, or no such context.
    bool Open(SDL_Window* window, bool es, std::string& error);
    void Close();
    void Swap();

private:
    void* display_ = nullptr;  // EGLDisplay
    void* surface_ = nullptr;  // EGLSurface
    void* context_ = nullptr;  // EGLContext
};

}  // namespace twinpath
