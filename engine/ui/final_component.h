#pragma once

#include <type_traits>
#include <typeinfo>

#include "engine/core/game_object.h"

namespace kivo {

// The component of type T on the object. T is final, so comparing types finds
// what GetComponent would, without a cast per component: hit tests and layout
// look at every UI object every frame.
template <class T>
T* GetFinalComponent(const GameObject& object) {
    static_assert(std::is_final_v<T>);
    for (const auto& component : object.components()) {
        if (typeid(*component) == typeid(T)) return static_cast<T*>(component.get());
    }
    return nullptr;
}

}  // namespace kivo
