#include "platform/sdl/GlDriverWarmUp.h"

#include <epoxy/egl.h>

#include "platform/sdl/EglWindowContext.h"

namespace twinpath {

void GlDriverWarmUp::Run() {
    // A display of no window system, where the EGL has one: it needs no
    // connection to the window system, which the main thread is opening
    // meanwhile (Xlib is not to be started from two threads at once).
    EGLDisplay display = EGL_NO_DISPLAY;
    if (HasEglClientExtension("EGL_MESA_platform_surfaceless"))
        display = eglGetPlatformDisplayEXT(EGL_PLATFORM_SURFACELESS_MESA, EGL_DEFAULT_DISPLAY, nullptr);
    EGLint major = 0, minor = 0;
    const bool initialized = display != EGL_NO_DISPLAY && eglInitialize(display, &major, &minor);
    loaded_.set_value();
    if (!initialized) return;
    released_.get_future().wait();
    eglTerminate(display);
}

GlDriverWarmUp::GlDriverWarmUp() : thread_([this] { Run(); }) {}

GlDriverWarmUp::~GlDriverWarmUp() {
    Release();
    thread_.join();
}

void GlDriverWarmUp::Wait() {
    if (loadedDone_.valid()) loadedDone_.get();
}

void GlDriverWarmUp::Release() {
    if (releasedSet_) return;
    releasedSet_ = true;
    released_.set_value();
}

}  // namespace twinpath
