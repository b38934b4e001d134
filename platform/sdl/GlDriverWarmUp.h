#pragma once

#include <future>

namespace twinpath {

// Loads the system's GL driver on a thread of its own while the video
// system starts, so the window's context does not wait for it: with a
// software GL the driver's code (a compiler among it) takes longer to load
// than the display takes to open. It opens and closes a display of no
// window; what stays loaded is the code the window's context uses.
class GlDriverWarmUp {
public:
    GlDriverWarmUp();
    ~GlDriverWarmUp();  // waits for it
    GlDriverWarmUp(const GlDriverWarmUp&) = delete;
    GlDriverWarmUp& operator=(const GlDriverWarmUp&) = delete;

    // Waits until the driver is loaded (or found missing): call before the
    // window's context is made, so the two never load it side by side.
    void Wait();

private:
    std::future<void> done_;
};

}  // namespace twinpath
