#pragma once

#include "engine/math/types.h"

namespace kivo {

enum class ScreenOrientation { Portrait, PortraitUpsideDown, LandscapeLeft, LandscapeRight };

// A rectangle in screen pixels, origin bottom-left.
struct PixelRect {
    float x = 0.0f;
    float y = 0.0f;
    float width = 0.0f;
    float height = 0.0f;

    friend bool operator==(const PixelRect&, const PixelRect&) = default;
};

// The screen the game draws on: set by the window (or a test, or a headless
// run's --size), read by cameras, canvases and the game.
namespace Screen {
int width();
int height();
// The current resolution's width and height (equal to width/height on desktop).
int currentResolutionWidth();
int currentResolutionHeight();
PixelRect safeArea();
ScreenOrientation orientation();
float dpi();

void SetSize(int width, int height);
// A safe area narrower than the screen simulates a notch.
void SetSafeArea(PixelRect area);
void SetOrientation(ScreenOrientation orientation);
void SetDpi(float dpi);
}  // namespace Screen

}  // namespace kivo
