#pragma once

#include "engine/core/component.h"

namespace kivo {

// The switch that blocks the gallery's touch input. The menu's gallery spinner derives from it,
// so that the gallery's contents can lock spinning during a page change without depending on
// the menu.
class GalleryInputLock : public Behaviour {
public:
    // While set, touches are ignored.
    bool inputLock = false;
};

}  // namespace kivo
