/*
 * Pointer events that pass the Interactable check become short scale tweens on the target, and
 * scaling_ holds the latest one so that the next can replace it.
 */
#include "game/menu/scale_on_click.h"

#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/tween/tween_manager.h"
#include "engine/ui/button.h"

namespace kivo {

void ScaleOnClick::Start() {
    btn = gameObject().GetComponent<Button>();
    if (!optionalTarget) optionalTarget = &transform();
}

bool ScaleOnClick::Interactable() const { return btn && btn->IsInteractable() && optionalTarget; }

void ScaleOnClick::OnPointerDown(const PointerEventData&) {
    if (Interactable()) ScaleFromTo(Vec3(1.0f), targetSize);
}

void ScaleOnClick::OnPointerUp(const PointerEventData&) {
    if (Interactable()) ScaleFromTo(targetSize, Vec3(1.0f));
}

void ScaleOnClick::ScaleFromTo(const Vec3& from, const Vec3& to) {
    scaling_.Kill();
    // Setting the start scale outright makes the tween begin at a known size even when the killed
    // one stopped halfway.
    optionalTarget->SetLocalScale(from);
    scaling_ = Tweens().Scale(*optionalTarget, to, kSeconds).SetEase(Ease::InOutCubic);
}

}  // namespace kivo
