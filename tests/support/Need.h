#pragma once

// What a test needs of the scene, or a failure of that test alone: a missing
// object or component throws, which the test runner reports as the test's
// failure, where a null pointer would stop the whole test program.

#include <stdexcept>
#include <string>
#include <typeinfo>

#include "engine/GameObject.h"

namespace twinpath {

template <typename T>
T& Need(const GameObject* object) {
    if (!object) throw std::runtime_error(std::string("no object for the ") + typeid(T).name() + " the test needs");
    T* component = object->GetComponent<T>();
    if (!component)
        throw std::runtime_error("\"" + object->name() + "\" has no " + typeid(T).name() + " the test needs");
    return *component;
}

}  // namespace twinpath
