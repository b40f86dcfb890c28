#pragma once

#include <memory>

#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/math/color.h"
#include "engine/ui/pointer_events.h"

namespace kivo {

class Image;
class Sprite;

// A control that can be pressed: the base of buttons and sliders. It shows
// its state (normal, pressed, disabled) as a tint of its target image.
class Selectable : public Behaviour, public PointerDownHandler, public PointerUpHandler {
public:
    struct ColorBlock {
        Color normalColor{1.0f, 1.0f, 1.0f, 1.0f};
        Color pressedColor{0.78f, 0.78f, 0.78f, 1.0f};
        Color disabledColor{0.78f, 0.78f, 0.78f, 0.5f};
    };

    bool interactable = true;
    // The image that shows the state; the image on the same object when left
    // empty. Set it before the control is enabled.
    Ref<Image> targetGraphic;
    ColorBlock colors;
    // Art with a pressed state of its own: shown in place of the target image's sprite while
    // pressed, without the pressed tint.
    std::shared_ptr<Sprite> pressedSprite;

    // Interactable, enabled and allowed by every canvas group above it.
    bool IsInteractable() const;
    bool isPressed() const { return pressed_; }
    // The tint for the state now; worked out when asked, so idle controls cost nothing per frame.
    Color CurrentTint() const;

    void OnPointerDown(const PointerEventData& event) override;
    void OnPointerUp(const PointerEventData& event) override;

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    bool pressed_ = false;
};

}  // namespace kivo
