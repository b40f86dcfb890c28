#pragma once

#include "engine/core/game_object.h"
#include "engine/core/world.h"
#include "engine/input/input_system.h"
#include "engine/ui/rect_transform.h"

namespace kivo::test {

// A finger down at the middle of a UI element in one frame, up in the next, and two frames for
// the click to land.
inline void TapMiddleOf(World& world, const GameObject& element) {
    const auto corners = AsRectTransform(&element.transform())->GetWorldCorners();
    const Vec2 point((corners[0] + corners[2]) * 0.5f);
    InputSystem& input = world.Service<InputSystem>();
    input.InjectTouchDown(0, point);
    world.Step();
    input.InjectTouchUp(0, point);
    world.StepFrames(2);
}

}  // namespace kivo::test
