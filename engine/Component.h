#pragma once

#include <functional>
#include <map>
#include <string>
#include <variant>

#include "engine/Countdown.h"
#include "engine/Math.h"

namespace twinpath {

class Engine;
class GameObject;

// The one argument a named message carries.
using MessageArg = std::variant<std::monostate, int, float, std::string, Vec3>;

// Anything attached to an object: renderer data, colliders, behaviours.
class Component {
public:
    virtual ~Component() = default;
    GameObject* gameObject() const { return owner_; }

private:
    friend class GameObject;
    GameObject* owner_ = nullptr;
};

// Game code: awake when created, start before the first update, update once
// per frame, gui in the immediate-mode pass after all updates of the frame.
class Behaviour : public Component {
public:
    virtual void Awake() {}
    virtual void Start() {}
    virtual void Update() {}
    virtual void OnGUI() {}
    // Once, when the object goes: destroyed, its scene unloaded or the
    // engine shut down. Only for behaviours that had their awake call.
    virtual void OnDestroy() {}
    // Seconds for which update and gui would change nothing unless input, a
    // message or shared state it reads changes first: a still screen may
    // sleep that long. 0 (the default) needs every frame; kIdleForever
    // waits for input or other behaviours. Asked after each frame.
    virtual double IdleSeconds() const { return 0.0; }

    bool enabled = true;
    // Keeps running while the engine is paused (start-up and ad controllers
    // keep their own real-time timers).
    bool runsWhilePaused = false;

    // Named messages: a handler registered under a name receives the
    // argument of every message of that name sent to this object.
    using Handler = std::function<void(const MessageArg&)>;
    void OnMessage(const std::string& name, Handler handler) { handlers_[name] = std::move(handler); }
    bool HandleMessage(const std::string& name, const MessageArg& arg);

    bool started() const { return started_; }
    Engine& engine() const;

private:
    friend class Engine;
    bool started_ = false;
    bool awoken_ = false;
    std::map<std::string, Handler> handlers_;
};

// Helpers for handlers that expect one argument type; a message of another
// type reads as the type's zero.
int ArgInt(const MessageArg& arg);
float ArgFloat(const MessageArg& arg);
std::string ArgString(const MessageArg& arg);
Vec3 ArgVec3(const MessageArg& arg);

}  // namespace twinpath
