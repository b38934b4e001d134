#pragma once

#include <future>
#include <thread>

namespace twinpath {

// Loads the system's GL driver on a thread of its own while the video
// system starts, so the window's context does not wait for it: with a
// software GL the driver's code (a compiler among it) takes longer to load
// than the display takes to open. It opens a display of no window and
// keeps it until released: closing the last display unloads the driver,
// which the window's display would then load a second time.
class GlDriverWarmUp {
public:
    GlDriverWarmUp();
    ~GlDriverWarmUp();  // releases it and waits for the thread
    GlDriverWarmUp(const GlDriverWarmUp&) = delete;
    GlDriverWarmUp& operator=(const GlDriverWarmUp&) = delete;

    // Waits until the driver is loaded (or found missing): call before the
    // window's context is made, so the two never load it side by side.
    void Wait();
    // Once the window's display is up: the thread closes its own.
    void Release();

private:
    void Run();

    std::promise<void> loaded_, released_;
    std::future<void> loadedDone_ = loaded_.get_future();
    bool releasedSet_ = false;
    std::thread thread_;  // last: starts once the rest is made
};

}  // namespace twinpath
