#pragma once

#include <optional>

#include "engine/device/screen.h"

namespace kivo {

// Points the screen model at a screen of that many pixels: its orientation is the
// display's when the display says, else the shape's; a simulated notch keeps `notch` pixels
// out of the safe area at both sides of a landscape screen (as phones report it) and at the
// top of a portrait one. A notch too wide for the screen leaves a safe area one pixel wide.
void ApplyScreenGeometry(int width, int height, int notch, std::optional<ScreenOrientation> displayOrientation = {});

}  // namespace kivo
