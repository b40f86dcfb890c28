#pragma once

#include <functional>

#include "engine/core/event.h"
#include "game/frame/singleton.h"

namespace kivo {

// The handler type of CloseExtensions.
using CloseExtensionsAction = std::function<void()>;

// The builder-wide signal that closes every open confirmation panel.
class ExtendListener : public Singleton<ExtendListener> {
public:
    // Panels subscribe while they exist; raising it with none does nothing.
    static inline Event<> CloseExtensions;

    void Close();
};

}  // namespace kivo
