#pragma once

#include <span>

#include "engine/input/touch.h"

namespace kivo {

// The touch handlers' view of the frame's touches.
class InputHelper {
public:
    // The touches of the current frame in the platform's order; valid until the next frame.
    static std::span<const Touch> GetTouches();
};

}  // namespace kivo
