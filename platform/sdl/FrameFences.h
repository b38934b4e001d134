#pragma once

// Keeps at most two frames queued to the GL. A driver whose swap does not
// wait (the offscreen one, or any ignoring vsync) would otherwise take
// frames faster than its rasterizer finishes them, each holding its own
// copies of the uploaded vertices, and memory would grow without bound.

#include <epoxy/gl.h>

#include <deque>

namespace twinpath {

class FrameFences {
public:
    static constexpr std::size_t kFramesInFlight = 2;

    FrameFences() = default;
    ~FrameFences();
    FrameFences(const FrameFences&) = delete;
    FrameFences& operator=(const FrameFences&) = delete;

    // Before a frame is drawn: waits until the frame before the previous one
    // has finished.
    void WaitForRoom();
    // After a frame's swap.
    void FrameQueued();
    std::size_t inFlight() const { return fences_.size(); }

private:
    std::deque<GLsync> fences_;
};

}  // namespace twinpath
