#pragma once

#include <vector>

#include "engine/device/busy_indicator.h"
#include "engine/render/render_backend.h"

namespace kivo {

// The "please wait" spinner in the middle of the screen: twelve bars in a ring,
// the darkest turning once a second, drawn over everything. Sized by the screen's shorter
// side; nothing for the style that does not show.
void AppendBusySpinner(std::vector<OverlayQuad>& quads, BusyIndicatorStyle style, double seconds, int screenWidth,
                       int screenHeight);

}  // namespace kivo
