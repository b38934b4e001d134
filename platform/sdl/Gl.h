#pragma once

// The GL the renderer calls. Here it comes through libepoxy, which speaks
// desktop OpenGL 3.3 core or OpenGL ES 3.0 and tells at run time which one
// the context is. A build for WebGL 2 (emscripten) defines
// TWINPATH_GLES3_HEADER and calls ES 3.0 straight from its header, where
// the answer is fixed.

#ifdef TWINPATH_GLES3_HEADER
#include <GLES3/gl3.h>
#else
#include <epoxy/gl.h>
#endif

namespace twinpath {

inline bool GlIsDesktop() {
#ifdef TWINPATH_GLES3_HEADER
    return false;
#else
    return epoxy_is_desktop_gl();
#endif
}

// The window's back buffer as framebuffer queries name it (ES names it
// plainly).
inline GLenum WindowBackBuffer() {
#ifdef TWINPATH_GLES3_HEADER
    return GL_BACK;
#else
    return GlIsDesktop() ? GL_BACK_LEFT : GL_BACK;
#endif
}

// The depth a clear writes: the far end (ES has only the float form).
inline void ClearDepthToFar() {
#ifndef TWINPATH_GLES3_HEADER
    if (GlIsDesktop()) {
        glClearDepth(1.0);
        return;
    }
#endif
    glClearDepthf(1.0f);
}

}  // namespace twinpath
