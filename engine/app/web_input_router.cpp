/*
 * Turns browser touch, mouse and key events into calls on the input system. The constructor
 * registers the callbacks with this router as their user data, which is why the router cannot be
 * copied and must outlive its listeners. Each touch or mouse position passes through FromCss,
 * which uses the sizes last given to SetGeometry, so the geometry has to be set again whenever the
 * canvas changes size.
 */
#include "engine/app/web_input_router.h"

#include <emscripten/html5.h>

#include <string_view>

namespace kivo {
namespace {

constexpr const char* kCanvas = "#canvas";
constexpr int kLeftButton = 0;

WebInputRouter& Router(void* user) { return *static_cast<WebInputRouter*>(user); }

EM_BOOL OnTouch(int type, const EmscriptenTouchEvent* event, void* user) {
    WebInputRouter& router = Router(user);
    for (int i = 0; i < event->numTouches; ++i) {
        const EmscriptenTouchPoint& touch = event->touches[i];
        // The event lists fingers that merely rest on the screen too. Without this test, a second
        // finger landing would report the first one down again.
        if (!touch.isChanged) continue;
        const Vec2 position = router.FromCss(static_cast<double>(touch.clientX), static_cast<double>(touch.clientY));
        const auto finger = static_cast<std::int64_t>(touch.identifier);
        switch (type) {
            case EMSCRIPTEN_EVENT_TOUCHSTART: router.input().DeviceFingerDown(finger, position); break;
            case EMSCRIPTEN_EVENT_TOUCHMOVE: router.input().DeviceFingerMove(finger, position); break;
            default: router.input().DeviceFingerUp(finger, position); break;  // ended or cancelled
        }
    }
    return EM_TRUE;
}

EM_BOOL OnMouse(int type, const EmscriptenMouseEvent* event, void* user) {
    WebInputRouter& router = Router(user);
    const Vec2 position = router.FromCss(static_cast<double>(event->clientX), static_cast<double>(event->clientY));
    if (type == EMSCRIPTEN_EVENT_MOUSEMOVE) {
        // Hovering is dropped: a move counts only between a press and its release.
        if (router.mouseHeld) router.input().MouseMove(position);
        return EM_FALSE;
    }
    if (event->button != kLeftButton) return EM_FALSE;
    if (type == EMSCRIPTEN_EVENT_MOUSEDOWN) {
        router.mouseHeld = true;
        router.input().MouseButtonDown(position);
    } else if (router.mouseHeld) {
        // Releases are heard from the whole window, so one whose press began outside the canvas
        // arrives here too. mouseHeld filters it out, and the input system gets no up without a
        // down.
        router.mouseHeld = false;
        router.input().MouseButtonUp(position);
    }
    return EM_TRUE;
}

EM_BOOL OnKey(int, const EmscriptenKeyboardEvent* event, void* user) {
    // Holding the key down counts as one press, since the browser's auto-repeats are skipped.
    if (event->repeat || std::string_view(event->key) != "Escape") return EM_FALSE;
    Router(user).input().BackKeyPressed();
    return EM_TRUE;
}

}  // namespace

WebInputRouter::WebInputRouter(InputSystem& input) : input_(input) {
    emscripten_set_touchstart_callback(kCanvas, this, EM_TRUE, OnTouch);
    emscripten_set_touchmove_callback(kCanvas, this, EM_TRUE, OnTouch);
    emscripten_set_touchend_callback(kCanvas, this, EM_TRUE, OnTouch);
    emscripten_set_touchcancel_callback(kCanvas, this, EM_TRUE, OnTouch);
    emscripten_set_mousedown_callback(kCanvas, this, EM_TRUE, OnMouse);
    // On the window, so a drag that leaves the canvas still moves and ends.
    emscripten_set_mousemove_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, this, EM_TRUE, OnMouse);
    emscripten_set_mouseup_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, this, EM_TRUE, OnMouse);
    emscripten_set_keydown_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, this, EM_TRUE, OnKey);
}

WebInputRouter::~WebInputRouter() {
    // This clears the HTML5 listeners of the whole program, not just the ones registered above.
    emscripten_html5_remove_all_event_listeners();
}

void WebInputRouter::SetGeometry(Vec2 cssSize, Vec2 drawableSize) {
    // Sizes below 1 are raised to 1, so FromCss never divides by zero.
    cssSize_ = glm::max(cssSize, Vec2(1.0f));
    drawableSize_ = glm::max(drawableSize, Vec2(1.0f));
}

// Scales to drawable pixels and flips y, as CSS counts down from the top. With 400x300 CSS pixels
// and an 800x600 drawable, (100, 50) becomes (200, 600 - 100) = (200, 500).
Vec2 WebInputRouter::FromCss(double x, double y) const {
    const Vec2 scale = drawableSize_ / cssSize_;
    return {static_cast<float>(x) * scale.x, drawableSize_.y - static_cast<float>(y) * scale.y};
}

}  // namespace kivo
