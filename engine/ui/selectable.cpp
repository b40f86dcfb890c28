/*
 * Keeps a control's pressed flag and works out its tint on request. Enabling makes the control the
 * tint source of its target image; disabling clears both the press and that link.
 */
#include "engine/ui/selectable.h"

#include "engine/core/game_object.h"
#include "engine/ui/canvas_group.h"
#include "engine/render/sprite.h"
#include "engine/ui/image.h"

namespace kivo {

bool Selectable::IsInteractable() const {
    return interactable && isActiveAndEnabled() && CanvasGroup::AllowsInteraction(transform());
}

Color Selectable::CurrentTint() const {
    if (!IsInteractable()) return colors.disabledColor;
    return pressed_ && pressedSprite == nullptr ? colors.pressedColor : colors.normalColor;
}

void Selectable::Awake() {
    if (targetGraphic == nullptr) targetGraphic = gameObject().GetComponent<Image>();
}

void Selectable::OnEnable() {
    if (Image* image = targetGraphic.Get()) image->SetTintSource(this);
}

void Selectable::OnDisable() {
    pressed_ = false;
    if (Image* image = targetGraphic.Get()) image->SetTintSource(nullptr);
}

// A press on a blocked control is not remembered, so unblocking it mid-press does not show it
// pressed.
void Selectable::OnPointerDown(const PointerEventData&) { pressed_ = IsInteractable(); }
void Selectable::OnPointerUp(const PointerEventData&) { pressed_ = false; }

}  // namespace kivo
