/*
 * Looks up a message's handler by its name and runs it, with helpers that read the argument as the
 * type a handler expects.
 */
#include "engine/Component.h"

#include "engine/GameObject.h"

namespace twinpath {

bool Behaviour::HandleMessage(const std::string& name, const MessageArg& arg) {
    auto it = handlers_.find(name);
    // False tells the caller that nothing here took the message.
    if (it == handlers_.end()) return false;
    // Copy: the handler may register handlers itself.
    Handler h = it->second;
    h(arg);
    return true;
}

// Needs an owner, so it cannot be used in a constructor.
Engine& Behaviour::engine() const { return gameObject()->engine(); }

int ArgInt(const MessageArg& arg) {
    if (auto* v = std::get_if<int>(&arg)) return *v;
    // Truncates towards zero: 2.9 gives 2 and -2.9 gives -2.
    if (auto* f = std::get_if<float>(&arg)) return static_cast<int>(*f);
    return 0;
}
float ArgFloat(const MessageArg& arg) {
    if (auto* v = std::get_if<float>(&arg)) return *v;
    if (auto* i = std::get_if<int>(&arg)) return static_cast<float>(*i);
    return 0.0f;
}
std::string ArgString(const MessageArg& arg) {
    if (auto* v = std::get_if<std::string>(&arg)) return *v;
    return {};
}
Vec3 ArgVec3(const MessageArg& arg) {
    if (auto* v = std::get_if<Vec3>(&arg)) return *v;
    return Vec3(0);
}

}  // namespace twinpath
