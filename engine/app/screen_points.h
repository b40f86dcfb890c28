#pragma once

#include <optional>

#include "engine/app/automation_hooks.h"
#include "engine/core/game_object.h"
#include "engine/device/screen.h"

namespace kivo {

// Scripts and dumps write screen points as people read a screenshot: pixels from the
// top-left corner. The engine counts them from the bottom-left.
Vec2 ScriptToScreenPoint(Vec2 scriptPoint);
Vec2 ScreenToScriptPoint(Vec2 screenPoint);
PixelRect ScreenToScriptRect(const PixelRect& screenRect);

// Where a tap on the object lands, in engine screen pixels: the centre of a UI element's
// rectangle, or the centre of its collider projected through the main camera.
PointResult ObjectScreenPoint(const GameObject& object);

// What the object covers on the screen, in engine screen pixels: a UI element's rectangle,
// or the projected bounds of its collider; none for other objects, for objects (partly)
// behind the main camera, or without a main camera.
std::optional<PixelRect> ObjectScreenRect(const GameObject& object);

}  // namespace kivo
