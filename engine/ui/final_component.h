#pragma once

#include <type_traits>
#include <typeinfo>

#include "engine/core/game_object.h"

namespace kivo {

// Whether the object is a T and nothing derived from it. The linker keeps one
// type_info per class in the program, so comparing their addresses is exact,
// and far cheaper than a cast or a name comparison: hit tests and layouts look
// at every UI object every frame.
template <class T, class Base>
bool IsExactly(const Base& object) {
    static_assert(std::is_final_v<T>);
    return &typeid(object) == &typeid(T);
}

// The component of type T on the object, as GetComponent would find it.
template <class T>
T* GetFinalComponent(const GameObject& object) {
    for (const auto& component : object.components()) {
        if (IsExactly<T>(*component)) return static_cast<T*>(component.get());
    }
    return nullptr;
}

}  // namespace kivo
