#include "engine/ui/selectable.h"

#include "engine/core/game_object.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/image.h"

namespace kivo {

bool Selectable::IsInteractable() const {
    return interactable && isActiveAndEnabled() && CanvasGroup::AllowsInteraction(transform());
}

void Selectable::Awake() {
    if (targetGraphic == nullptr) targetGraphic = gameObject().GetComponent<Image>();
}

void Selectable::OnPointerDown(const PointerEventData&) { pressed_ = IsInteractable(); }
void Selectable::OnPointerUp(const PointerEventData&) { pressed_ = false; }
void Selectable::OnDisable() {
    pressed_ = false;
    ShowTint(colors.normalColor);
}

// The look follows the state once a frame, so a plain write of interactable
// (or of a canvas group's) shows without further calls.
void Selectable::LateUpdate() {
    if (!IsInteractable()) {
        ShowTint(colors.disabledColor);
    } else {
        ShowTint(pressed_ ? colors.pressedColor : colors.normalColor);
    }
}

void Selectable::ShowTint(const Color& tint) {
    if (Image* image = targetGraphic.Get()) image->transitionTint = tint;
}

}  // namespace kivo
