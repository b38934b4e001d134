/*
 * Makes a GL context straight through EGL on an X11 window that SDL has already opened. Open works
 * from display to config, surface and context, storing each handle in its member once it exists,
 * so that a failure at a later step can leave the half-built state to Close. Close and Swap do
 * nothing while there is no display. In a build without SDL's X11 driver, Open just reports
 * failure. HasEglClientExtension stands apart from the class and also serves GlDriverWarmUp.
 */
#include "platform/sdl/EglWindowContext.h"

#include <SDL.h>
#include <SDL_syswm.h>
#include <epoxy/egl.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <vector>

namespace twinpath {

bool HasEglClientExtension(const char* name) {
    if (!epoxy_has_egl()) return false;
    // Asked without a display, EGL lists its client extensions; one that has no such list returns
    // null, which counts as not having the name.
    const char* all = eglQueryString(EGL_NO_DISPLAY, EGL_EXTENSIONS);
    if (!all) return false;
    const std::size_t length = std::strlen(name);
    // strstr also finds a name inside a longer one, so a hit counts only between spaces or the
    // string's ends: EGL_EXT_platform met in EGL_EXT_platform_x11 is followed by '_' and the
    // search goes on.
    for (const char* at = std::strstr(all, name); at; at = std::strstr(at + length, name))
        if ((at == all || at[-1] == ' ') && (at[length] == ' ' || at[length] == '\0')) return true;
    return false;
}

namespace {

std::string EglError(const char* what) {
    char line[96];
    // Reading the error also resets it, and any later EGL call replaces it, so Open builds its
    // message before it calls Close.
    std::snprintf(line, sizeof line, "%s failed (EGL error 0x%x)", what, static_cast<unsigned>(eglGetError()));
    return line;
}

EGLint Attribute(EGLDisplay display, EGLConfig config, EGLint name) {
    EGLint value = 0;
    eglGetConfigAttrib(display, config, name, &value);
    return value;
}

}  // namespace

EglWindowContext::~EglWindowContext() { Close(); }

bool EglWindowContext::Open(SDL_Window* window, bool es, std::string& error) {
    Close();
#if defined(SDL_VIDEO_DRIVER_X11)
    SDL_SysWMinfo info;
    // SDL fills in the window info only when the caller has first stated the SDL version it was
    // built against.
    SDL_VERSION(&info.version);
    if (!window || !SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_X11) {
        error = "not an X11 window";
        return false;
    }
    if (!HasEglClientExtension("EGL_EXT_platform_x11")) {
        error = "no EGL for X11";
        return false;
    }
    const EGLDisplay display = eglGetPlatformDisplayEXT(EGL_PLATFORM_X11_EXT, info.info.x11.display, nullptr);
    EGLint major = 0, minor = 0;
    if (display == EGL_NO_DISPLAY || !eglInitialize(display, &major, &minor)) {
        error = EglError("eglInitialize");
        return false;
    }
    // The returns above leave display_ null and need no Close; from here on each failure has to go
    // through it.
    display_ = display;
    // eglCreateContext makes a context for whichever API is bound on this thread, so the choice
    // must come before it.
    if (!eglBindAPI(es ? EGL_OPENGL_ES_API : EGL_OPENGL_API)) {
        error = EglError("eglBindAPI");
        Close();
        return false;
    }
    // The sizes are minimums: a config with a 32-bit depth buffer can match too.
    const EGLint wanted[] = {EGL_SURFACE_TYPE,    EGL_WINDOW_BIT,
                             EGL_RENDERABLE_TYPE, es ? EGL_OPENGL_ES3_BIT : EGL_OPENGL_BIT,
                             EGL_RED_SIZE,        8,
                             EGL_GREEN_SIZE,      8,
                             EGL_BLUE_SIZE,       8,
                             EGL_DEPTH_SIZE,      24,
                             EGL_NONE};
    EGLint count = 0;
    // The first call only counts the matches and the second fetches them; when none match, the
    // list stays empty and the loop below has nothing to try.
    eglChooseConfig(display, wanted, nullptr, 0, &count);
    std::vector<EGLConfig> configs(static_cast<std::size_t>(std::max(count, 0)));
    if (count > 0) eglChooseConfig(display, wanted, configs.data(), count, &count);
    configs.resize(static_cast<std::size_t>(std::max(count, 0)));
    // One whose swap can keep the frame's pixels comes before one whose
    // cannot; the first the window (the screen's own visual) takes is the one.
    std::stable_partition(configs.begin(), configs.end(), [&](EGLConfig c) {
        return (Attribute(display, c, EGL_SURFACE_TYPE) & EGL_SWAP_BEHAVIOR_PRESERVED_BIT) != 0;
    });
    EGLConfig chosen = nullptr;
    const auto native = static_cast<EGLNativeWindowType>(info.info.x11.window);
    for (EGLConfig c : configs) {
        const EGLSurface surface = eglCreateWindowSurface(display, c, native, nullptr);
        if (surface == EGL_NO_SURFACE) continue;
        surface_ = surface;
        chosen = c;
        break;
    }
    if (!surface_) {
        // With an empty list no surface was tried, so there is no EGL error to quote; otherwise
        // the code is that of the last config tried.
        error = configs.empty() ? std::string("no EGL configuration with 8-bit colour and a 24-bit depth buffer")
                                : EglError("eglCreateWindowSurface");
        Close();
        return false;
    }
    const EGLint desktop[] = {EGL_CONTEXT_MAJOR_VERSION, 3, EGL_CONTEXT_MINOR_VERSION, 3,
                              EGL_CONTEXT_OPENGL_PROFILE_MASK, EGL_CONTEXT_OPENGL_CORE_PROFILE_BIT, EGL_NONE};
    const EGLint mobile[] = {EGL_CONTEXT_MAJOR_VERSION, 3, EGL_CONTEXT_MINOR_VERSION, 0, EGL_NONE};
    const EGLContext context = eglCreateContext(display, chosen, EGL_NO_CONTEXT, es ? mobile : desktop);
    if (context == EGL_NO_CONTEXT) {
        error = EglError("eglCreateContext");
        Close();
        return false;
    }
    context_ = context;
    if (!eglMakeCurrent(display, surface_, surface_, context)) {
        error = EglError("eglMakeCurrent");
        Close();
        return false;
    }
    // The interval applies to the surface current on this thread, so it can be set only after
    // eglMakeCurrent.
    eglSwapInterval(display, 1);
    return true;
#else
    (void)window;
    (void)es;
    error = "not an X11 window";
    return false;
#endif
}

void EglWindowContext::Close() {
    if (!display_) return;
    // A context or surface that is still current is only marked for deletion, so both are let go
    // of before they are destroyed, and the display goes last.
    eglMakeCurrent(display_, EGL_NO_SURFACE, EGL_NO_SURFACE, EGL_NO_CONTEXT);
    if (context_) eglDestroyContext(display_, context_);
    if (surface_) eglDestroySurface(display_, surface_);
    eglTerminate(display_);
    // Null handles make a second Close return at once, as when the destructor follows an explicit
    // Close.
    display_ = surface_ = context_ = nullptr;
}

void EglWindowContext::Swap() {
    if (display_ && surface_) eglSwapBuffers(display_, surface_);
}

}  // namespace twinpath
