/*
 * Passes on the input system's span as is, without filtering touches.
 */
#include "game/frame/input_helper.h"

#include "engine/input/input_system.h"

namespace kivo {

std::span<const Touch> InputHelper::GetTouches() { return Input::GetTouches(); }

}  // namespace kivo
