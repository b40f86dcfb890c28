#pragma once

#include <SDL.h>

#include "engine/input/input_system.h"

namespace kivo {

// Feeds SDL's input events to the world's input in screen pixels from the bottom-left:
// touchscreen fingers, the left mouse button as finger 0, Escape and the platform's back
// button as the back key. The touches SDL makes up from the mouse and the mouse events it
// makes up from touches are dropped, so each press arrives once.
class SdlInputRouter {
public:
    explicit SdlInputRouter(InputSystem& input) : input_(input) {}

    // The mouse comes in window units and fingers in fractions of the window; the screen
    // counts the drawable's pixels (more than window units on high-density displays).
    void SetGeometry(Vec2 windowSize, Vec2 drawableSize);

    void Route(const SDL_Event& event);

private:
    Vec2 FromWindowUnits(int x, int y) const;
    Vec2 FromFraction(float x, float y) const;

    InputSystem& input_;
    Vec2 windowSize_{1.0f};
    Vec2 drawableSize_{1.0f};
    bool mouseHeld_ = false;
    Vec2 mousePosition_{0.0f};
};

}  // namespace kivo
