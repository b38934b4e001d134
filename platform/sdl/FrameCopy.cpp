/*
 * Keeps the window's pixels in a renderbuffer so that a later frame can start from them. Ready
 * must succeed at the current size before either copy is made, and it reports when the storage is
 * new and holds no frame yet. Copy then blits a region one way or the other. Each method that
 * binds a framebuffer leaves the window's bound again, ready for drawing.
 */
#include "platform/sdl/FrameCopy.h"

#include <cstdio>

#include "engine/Log.h"

namespace twinpath {

bool FrameCopy::Ready(int width, int height, bool& made) {
    made = false;
    if (failed_) return false;
    if (framebuffer_ && width_ == width && height_ == height) return true;
    // The copy holds the window's own pixels, copied out of it: drawn into
    // a framebuffer of its own, a frame may come out a pixel different along
    // some edges. Its colour bits match the window's so copies are exact.
    GLint red = 0, green = 0, blue = 0;
    // The attachment queries below read the bound framebuffer, so the window's must be bound
    // first.
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    const GLenum back = WindowBackBuffer();
    glGetFramebufferAttachmentParameteriv(GL_FRAMEBUFFER, back, GL_FRAMEBUFFER_ATTACHMENT_RED_SIZE, &red);
    glGetFramebufferAttachmentParameteriv(GL_FRAMEBUFFER, back, GL_FRAMEBUFFER_ATTACHMENT_GREEN_SIZE, &green);
    glGetFramebufferAttachmentParameteriv(GL_FRAMEBUFFER, back, GL_FRAMEBUFFER_ATTACHMENT_BLUE_SIZE, &blue);
    // Other depths, such as 10/10/10, have no matching format here; status then stays GL_NONE and
    // takes the same failure path as an incomplete framebuffer.
    const GLenum format = red == 8 && green == 8 && blue == 8 ? GL_RGBA8
                          : red == 5 && green == 6 && blue == 5 ? GL_RGB565
                                                               : GL_NONE;
    GLenum status = GL_NONE;
    if (format != GL_NONE) {
        if (!framebuffer_) {
            glGenFramebuffers(1, &framebuffer_);
            glGenRenderbuffers(1, &color_);
        }
        glBindRenderbuffer(GL_RENDERBUFFER, color_);
        // New storage discards the old pixels, so a resize also ends with made set, though the GL
        // names are reused.
        glRenderbufferStorage(GL_RENDERBUFFER, format, width, height);
        glBindRenderbuffer(GL_RENDERBUFFER, 0);
        glBindFramebuffer(GL_FRAMEBUFFER, framebuffer_);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, color_);
        status = glCheckFramebufferStatus(GL_FRAMEBUFFER);
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
    }
    if (status != GL_FRAMEBUFFER_COMPLETE) {
        char line[160];
        std::snprintf(line, sizeof line,
                      "No offscreen copy of the frame (window colour bits %d/%d/%d, status 0x%x): every frame is "
                      "drawn whole",
                      red, green, blue, status);
        log_.Write(line);
        failed_ = true;
        return false;
    }
    width_ = width;
    height_ = height;
    made = true;
    return true;
}

// Zeroed names make a repeated call do nothing and the next Ready build anew. failed_ is kept, so
// a failure stays final.
void FrameCopy::Release() {
    if (framebuffer_) glDeleteFramebuffers(1, &framebuffer_);
    if (color_) glDeleteRenderbuffers(1, &color_);
    framebuffer_ = color_ = 0;
    width_ = height_ = 0;
}

// The scissor test clips blits as well, so it has to be off here; GlSubmit turns it off before
// saving the changed regions.
void FrameCopy::Copy(bool toWindow, const ScreenRegion& region) {
    glBindFramebuffer(GL_READ_FRAMEBUFFER, toWindow ? framebuffer_ : 0);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, toWindow ? 0 : framebuffer_);
    // Blits take corners, not sizes: x 10 with width 20 runs to 30. Equal rectangles on both sides
    // mean no scaling.
    const int x1 = region.x + region.width, y1 = region.y + region.height;
    glBlitFramebuffer(region.x, region.y, x1, y1, region.x, region.y, x1, y1, GL_COLOR_BUFFER_BIT, GL_NEAREST);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
}

}  // namespace twinpath
