/*
 * Stores the screen's size, safe area, orientation and dpi in one process-wide state that the
 * getters read and the setters overwrite. Unlike settings kept in a world service, these values
 * outlive any world. There is no locking, so callers on several threads must synchronise
 * themselves.
 */
#include "engine/device/screen.h"

namespace kivo {
namespace {

struct ScreenState {
    int width = 1280;
    int height = 800;
    PixelRect safeArea{0.0f, 0.0f, 1280.0f, 800.0f};
    ScreenOrientation orientation = ScreenOrientation::LandscapeLeft;
    float dpi = 96.0f;
};

// The static is built on the first call, so even code running during static initialisation gets
// the defaults.
ScreenState& State() {
    static ScreenState state;
    return state;
}

}  // namespace

int Screen::width() { return State().width; }
int Screen::height() { return State().height; }
int Screen::currentResolutionWidth() { return State().width; }
int Screen::currentResolutionHeight() { return State().height; }
PixelRect Screen::safeArea() { return State().safeArea; }
ScreenOrientation Screen::orientation() { return State().orientation; }
float Screen::dpi() { return State().dpi; }

void Screen::SetSize(int width, int height) {
    // The test needs the old size, so it must come before the assignments. From 1280x800 with a
    // full safe area, SetSize(1920, 1080) also grows the area to 1920x1080; an inset area stays as
    // it was until SetSafeArea is called.
    ScreenState& state = State();
    // A safe area that covered the whole screen keeps covering it.
    const bool fullSafeArea = state.safeArea == PixelRect{0.0f, 0.0f, static_cast<float>(state.width),
                                                          static_cast<float>(state.height)};
    state.width = width;
    state.height = height;
    if (fullSafeArea) state.safeArea = PixelRect{0.0f, 0.0f, static_cast<float>(width), static_cast<float>(height)};
}

void Screen::SetSafeArea(PixelRect area) { State().safeArea = area; }
void Screen::SetOrientation(ScreenOrientation orientation) { State().orientation = orientation; }
void Screen::SetDpi(float dpi) { State().dpi = dpi; }

}  // namespace kivo
