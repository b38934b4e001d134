#pragma once

// The app's states: on a phone its lifecycle, on a desktop a window
// minimised or hidden. In the background nothing touches GL (the system
// may take the surface away), sounds hold and the store is folded into
// its file, since the app may be stopped without notice.

#include <atomic>
#include <functional>

union SDL_Event;

namespace twinpath {

class Engine;

class AppLifecycle {
public:
    // `returned` runs on the way back from the background, before the game
    // hears of it: the system may have drawn over the surface meanwhile, or
    // given it a new one.
    explicit AppLifecycle(std::function<void()> returned) : returned_(std::move(returned)) {}
    AppLifecycle(const AppLifecycle&) = delete;
    AppLifecycle& operator=(const AppLifecycle&) = delete;

    // Acts on an app event, or a window event that is one on a desktop;
    // false for any other event.
    bool Handle(Engine& engine, const SDL_Event& e);
    // While watched, the system's word that the app goes to the background
    // shuts the draw gate as it is posted (possibly on another thread),
    // before the queue is read.
    void StartWatching();
    void StopWatching();

    // Nothing may be drawn: the app is in the background, or on its way.
    bool offScreen() const { return offScreen_; }
    // The system ended the app; the store is closed.
    bool terminated() const { return terminated_; }
    // True once after low memory: the pictures nothing draws are to go,
    // once a frame in the foreground has shown what it still needs.
    bool TakePictureRelease();

private:
    void EnterBackground(Engine& engine);
    void EnterForeground(Engine& engine);
    void ReleaseUnusedMemory(Engine& engine);
    void Terminate(Engine& engine);
    static int Watch(void* lifecycle, SDL_Event* e);

    std::function<void()> returned_;
    std::atomic<bool> offScreen_{false};
    bool background_ = false;  // the game was told of the background and not yet of the return
    bool releasePending_ = false;
    bool terminated_ = false;
};

}  // namespace twinpath
