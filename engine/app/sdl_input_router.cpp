/*
 * Translates SDL events into calls on the input model, with positions in drawable pixels counted
 * from the bottom-left. Mouse positions arrive in window units and finger positions as fractions,
 * so each kind has its own conversion, based on the sizes last given to SetGeometry. The last
 * mouse position and button state are kept between events, so that losing the focus can end a
 * press.
 */
#include "engine/app/sdl_input_router.h"

namespace kivo {

void SdlInputRouter::SetGeometry(Vec2 windowSize, Vec2 drawableSize) {
    // Sizes of at least 1 keep the division in FromWindowUnits away from zero.
    windowSize_ = glm::max(windowSize, Vec2(1.0f));
    drawableSize_ = glm::max(drawableSize, Vec2(1.0f));
}

Vec2 SdlInputRouter::FromWindowUnits(int x, int y) const {
    // With an 800 by 600 window and a 1600 by 1200 drawable, (100, 50) becomes (200, 1100).
    const Vec2 scale = drawableSize_ / windowSize_;
    return {static_cast<float>(x) * scale.x, drawableSize_.y - static_cast<float>(y) * scale.y};
}

Vec2 SdlInputRouter::FromFraction(float x, float y) const {
    return {x * drawableSize_.x, (1.0f - y) * drawableSize_.y};
}

void SdlInputRouter::Route(const SDL_Event& event) {
    switch (event.type) {
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP:
            // SDL can repeat a touch as mouse events; dropping those keeps one touch from counting
            // twice.
            if (event.button.which == SDL_TOUCH_MOUSEID || event.button.button != SDL_BUTTON_LEFT) return;
            mousePosition_ = FromWindowUnits(event.button.x, event.button.y);
            mouseHeld_ = event.type == SDL_MOUSEBUTTONDOWN;
            if (mouseHeld_) {
                input_.MouseButtonDown(mousePosition_);
            } else {
                input_.MouseButtonUp(mousePosition_);
            }
            return;
        case SDL_MOUSEMOTION:
            if (event.motion.which == SDL_TOUCH_MOUSEID) return;
            mousePosition_ = FromWindowUnits(event.motion.x, event.motion.y);
            input_.MouseMove(mousePosition_);
            return;
        case SDL_FINGERDOWN:
        case SDL_FINGERMOTION:
        case SDL_FINGERUP: {
            // The opposite case: a finger event that SDL made from the mouse.
            if (event.tfinger.touchId == SDL_MOUSE_TOUCHID) return;
            const Vec2 position = FromFraction(event.tfinger.x, event.tfinger.y);
            const auto finger = static_cast<std::int64_t>(event.tfinger.fingerId);
            if (event.type == SDL_FINGERDOWN) input_.DeviceFingerDown(finger, position);
            if (event.type == SDL_FINGERMOTION) input_.DeviceFingerMove(finger, position);
            if (event.type == SDL_FINGERUP) input_.DeviceFingerUp(finger, position);
            return;
        }
        case SDL_KEYDOWN:
            if (event.key.repeat == 0 && (event.key.keysym.scancode == SDL_SCANCODE_ESCAPE ||
                                          event.key.keysym.scancode == SDL_SCANCODE_AC_BACK)) {
                input_.BackKeyPressed();
            }
            return;
        case SDL_WINDOWEVENT:
            // A button released while another window had the focus never reaches us.
            if (event.window.event == SDL_WINDOWEVENT_FOCUS_LOST && mouseHeld_) {
                // Cleared so that losing the focus again sends no second release.
                mouseHeld_ = false;
                input_.MouseButtonUp(mousePosition_);
            }
            return;
        default: return;
    }
}

}  // namespace kivo
