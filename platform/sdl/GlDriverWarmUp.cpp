#include "platform/sdl/GlDriverWarmUp.h"

#include <epoxy/egl.h>

#include "platform/sdl/EglWindowContext.h"

namespace twinpath {

namespace {

void LoadDriver() {
    // A display of no window system, where the EGL has one: it needs no
    // connection to the window system, which the main thread is opening
    // meanwhile (Xlib is not to be started from two threads at once).
    if (!HasEglClientExtension("EGL_MESA_platform_surfaceless")) return;
    const EGLDisplay display = eglGetPlatformDisplayEXT(EGL_PLATFORM_SURFACELESS_MESA, EGL_DEFAULT_DISPLAY, nullptr);
    if (display == EGL_NO_DISPLAY) return;
    EGLint major = 0, minor = 0;
    if (eglInitialize(display, &major, &minor)) eglTerminate(display);
}

}  // namespace

GlDriverWarmUp::GlDriverWarmUp() : done_(std::async(std::launch::async, LoadDriver)) {}

GlDriverWarmUp::~GlDriverWarmUp() { Wait(); }

void GlDriverWarmUp::Wait() {
    if (done_.valid()) done_.get();
}

}  // namespace twinpath
