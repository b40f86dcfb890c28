/*
 * Forwards a delivered click to onClick while the button is interactable.
 */
#include "engine/ui/button.h"

namespace kivo {

void Button::OnPointerClick(const PointerEventData&) {
    if (IsInteractable()) onClick.Invoke();
}

}  // namespace kivo
