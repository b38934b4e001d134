#include "platform/sdl/AppLifecycle.h"

#include <SDL.h>

#include "engine/Engine.h"

namespace twinpath {

bool AppLifecycle::Handle(Engine& engine, const SDL_Event& e) {
    switch (e.type) {
        case SDL_WINDOWEVENT:
            // A minimised or hidden window is the desktop's background. Focus
            // is not: a window behind another still shows the game, whose
            // clock runs on as it would for a player who looks away.
            if (e.window.event == SDL_WINDOWEVENT_MINIMIZED || e.window.event == SDL_WINDOWEVENT_HIDDEN)
                EnterBackground(engine);
            else if (e.window.event == SDL_WINDOWEVENT_RESTORED || e.window.event == SDL_WINDOWEVENT_SHOWN)
                EnterForeground(engine);
            else
                return false;
            return true;
        case SDL_APP_WILLENTERBACKGROUND: EnterBackground(engine); return true;
        case SDL_APP_DIDENTERFOREGROUND: EnterForeground(engine); return true;
        case SDL_APP_LOWMEMORY: ReleaseUnusedMemory(engine); return true;
        case SDL_APP_TERMINATING: Terminate(engine); return true;
        default: return false;
    }
}

void AppLifecycle::StartWatching() { SDL_AddEventWatch(Watch, this); }

void AppLifecycle::StopWatching() { SDL_DelEventWatch(Watch, this); }

int AppLifecycle::Watch(void* lifecycle, SDL_Event* e) {
    auto* self = static_cast<AppLifecycle*>(lifecycle);
    if (e->type == SDL_APP_WILLENTERBACKGROUND) self->offScreen_ = true;
    return 0;
}

bool AppLifecycle::TakePictureRelease() {
    const bool pending = releasePending_;
    releasePending_ = false;
    return pending;
}

void AppLifecycle::EnterBackground(Engine& engine) {
    // Phones and desktops report a change more than once (minimised, then
    // the app's background); the game hears of it once.
    offScreen_ = true;
    if (background_) return;
    background_ = true;
    engine.audio().SetPaused(true);
    engine.NotifyBackground(true);
    // After the listeners, which may have saved something of their own.
    engine.store.Flush();
}

void AppLifecycle::EnterForeground(Engine& engine) {
    // A window shown or restored at launch, or from a maximised size, is
    // no return from the background.
    if (!background_) return;
    background_ = false;
    offScreen_ = false;
    if (returned_) returned_();
    engine.audio().SetPaused(false);
    engine.NotifyBackground(false);
}

void AppLifecycle::ReleaseUnusedMemory(Engine& engine) {
    engine.log.Write("Low memory: unused pictures and sounds released");
    engine.ReleaseUnusedSounds();
    // Pictures go once the next frame (in the foreground) has shown what
    // it still needs: freeing them is a GL call.
    releasePending_ = true;
}

void AppLifecycle::Terminate(Engine& engine) {
    engine.log.Write("The system ends the app");
    engine.store.Close();
    terminated_ = true;
}

}  // namespace twinpath
