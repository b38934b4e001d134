#include "platform/sdl/FrameFences.h"

namespace twinpath {

FrameFences::~FrameFences() {
    for (GLsync fence : fences_) glDeleteSync(fence);
}

void FrameFences::WaitForRoom() {
    while (fences_.size() >= kFramesInFlight) {
        // A second at most: a lost context must not hang the game.
        glClientWaitSync(fences_.front(), GL_SYNC_FLUSH_COMMANDS_BIT, 1'000'000'000);
        glDeleteSync(fences_.front());
        fences_.pop_front();
    }
}

void FrameFences::FrameQueued() {
    if (GLsync fence = glFenceSync(GL_SYNC_GPU_COMMANDS_COMPLETE, 0)) fences_.push_back(fence);
}

}  // namespace twinpath
