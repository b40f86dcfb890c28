#pragma once

#include "engine/math/types.h"

namespace kivo {

enum class TouchPhase { Began, Moved, Stationary, Ended, Canceled };

// One finger in one frame. Positions are screen pixels, origin bottom-left, y up.
struct Touch {
    int fingerId = 0;
    TouchPhase phase = TouchPhase::Began;
    Vec2 position{0.0f};
    Vec2 deltaPosition{0.0f};  // since the previous frame; zero when the touch began

    friend bool operator==(const Touch&, const Touch&) = default;
};

}  // namespace kivo
