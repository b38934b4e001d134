/*
 * Asks EGL, through the context and draw surface current on the calling thread, for a preserved
 * swap, and reads the setting back before it reports success.
 */
#include "platform/sdl/WindowPixels.h"

#include <epoxy/egl.h>

namespace twinpath {

bool KeepWindowPixelsAcrossSwaps() {
    if (!epoxy_has_egl() || eglGetCurrentContext() == EGL_NO_CONTEXT) return false;
    const EGLDisplay display = eglGetCurrentDisplay();
    const EGLSurface surface = eglGetCurrentSurface(EGL_DRAW);
    if (display == EGL_NO_DISPLAY || surface == EGL_NO_SURFACE) return false;
    EGLint configId = 0;
    if (!eglQuerySurface(display, surface, EGL_CONFIG_ID, &configId)) return false;
    // The surface names its config only by number, so the handle is looked up from that number; it
    // is needed to ask whether this surface type can preserve its buffer at all.
    const EGLint byId[] = {EGL_CONFIG_ID, configId, EGL_NONE};
    EGLConfig config = nullptr;
    EGLint found = 0;
    if (!eglChooseConfig(display, byId, &config, 1, &found) || found != 1) return false;
    EGLint surfaceTypes = 0;
    if (!eglGetConfigAttrib(display, config, EGL_SURFACE_TYPE, &surfaceTypes) ||
        !(surfaceTypes & EGL_SWAP_BEHAVIOR_PRESERVED_BIT))
        return false;
    if (!eglSurfaceAttrib(display, surface, EGL_SWAP_BEHAVIOR, EGL_BUFFER_PRESERVED)) return false;
    EGLint behaviour = 0;
    return eglQuerySurface(display, surface, EGL_SWAP_BEHAVIOR, &behaviour) && behaviour == EGL_BUFFER_PRESERVED;
}

}  // namespace twinpath
