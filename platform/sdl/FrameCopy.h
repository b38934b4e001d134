#pragma once

// An offscreen copy of the window's pixels: where the window's buffer holds
// nothing certain after a swap, a frame drawn in part over the last one
// starts from this copy of it.

#include "platform/sdl/Gl.h"
#include "render/RedrawRegion.h"

namespace twinpath {

class Log;

class FrameCopy {
public:
    explicit FrameCopy(Log& log) : log_(log) {}
    ~FrameCopy() { Release(); }
    FrameCopy(const FrameCopy&) = delete;
    FrameCopy& operator=(const FrameCopy&) = delete;

    // The copy at this size, made when there is none of it yet (`made`: it
    // holds no frame then). False where the GL cannot make one, which is
    // logged once and not tried again (every frame is then drawn whole).
    bool Ready(int width, int height, bool& made);
    void Release();
    bool held() const { return framebuffer_ != 0; }
    bool failed() const { return failed_; }
    // Copies a region of the frame between the window and the copy.
    void ToWindow(const ScreenRegion& region) { Copy(true, region); }
    void FromWindow(const ScreenRegion& region) { Copy(false, region); }

private:
    void Copy(bool toWindow, const ScreenRegion& region);

    Log& log_;
    GLuint framebuffer_ = 0, color_ = 0;
    int width_ = 0, height_ = 0;
    bool failed_ = false;
};

}  // namespace twinpath
