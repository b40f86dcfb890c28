/*
 * Sets the screen's size, orientation and safe area together from one pixel size.
 */
#include "engine/app/screen_geometry.h"

#include <algorithm>

namespace kivo {

void ApplyScreenGeometry(int width, int height, int notch, std::optional<ScreenOrientation> displayOrientation) {
    const ScreenOrientation orientation = displayOrientation.value_or(
        width >= height ? ScreenOrientation::LandscapeLeft : ScreenOrientation::Portrait);
    const bool landscape =
        orientation == ScreenOrientation::LandscapeLeft || orientation == ScreenOrientation::LandscapeRight;
    Screen::SetSize(width, height);
    Screen::SetOrientation(orientation);
    const auto w = static_cast<float>(width);
    const auto h = static_cast<float>(height);
    if (landscape) {
        // A width of 2400 and a notch of 100 leave 2200 pixels from x = 100; at width 101 the
        // inset stops at 50.
        const float inset = std::clamp(static_cast<float>(notch), 0.0f, std::max((w - 1.0f) / 2.0f, 0.0f));
        Screen::SetSafeArea(PixelRect{inset, 0.0f, w - 2.0f * inset, h});
    } else {
        const float inset = std::clamp(static_cast<float>(notch), 0.0f, std::max(h - 1.0f, 0.0f));
        // Screen y counts up from the bottom, so a smaller height alone clears the top.
        Screen::SetSafeArea(PixelRect{0.0f, 0.0f, w, h - inset});
    }
}

}  // namespace kivo
