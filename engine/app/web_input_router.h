#pragma once

#include "engine/input/input_system.h"

namespace kivo {

// Feeds the page's input to the world's input in screen pixels from the bottom-left: every
// finger on the canvas, the left mouse button as finger 0, Escape (and the browser's back,
// which the page turns into Escape) as the back key. Touches are taken with their default
// action prevented, so the browser makes up no mouse events from them.
class WebInputRouter {
public:
    explicit WebInputRouter(InputSystem& input);
    ~WebInputRouter();
    WebInputRouter(const WebInputRouter&) = delete;
    WebInputRouter& operator=(const WebInputRouter&) = delete;

    // Events come in CSS pixels; the screen counts the drawable's pixels.
    void SetGeometry(Vec2 cssSize, Vec2 drawableSize);

    InputSystem& input() { return input_; }
    Vec2 FromCss(double x, double y) const;
    bool mouseHeld = false;

private:
    InputSystem& input_;
    Vec2 cssSize_{1.0f};
    Vec2 drawableSize_{1.0f};
};

}  // namespace kivo
