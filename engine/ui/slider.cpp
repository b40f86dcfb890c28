/*
 * Turns pointer positions into a value from 0 to 1 and lays out the fill and handle from it.
 * Presses and drags run through FollowPointer to SetValue. Store alone writes value_, and it
 * updates the visuals before SetValue calls the listeners.
 */
#include "engine/ui/slider.h"

#include <algorithm>

namespace kivo {

void Slider::Awake() {
    Selectable::Awake();
    // Store skips the layout for an unchanged value, so the starting value has to be laid out
    // here.
    UpdateVisuals();
}

bool Slider::Store(float value) {
    const float clamped = std::clamp(value, 0.0f, 1.0f);
    // Dragging on past the end stays silent: 1.3 after 1.0 clamps to 1.0 and stops here.
    if (clamped == value_) return false;
    value_ = clamped;
    UpdateVisuals();
    return true;
}

void Slider::SetValue(float value) {
    if (Store(value)) onValueChanged.Invoke(value_);
}

void Slider::SetValueWithoutNotify(float value) { Store(value); }

void Slider::OnPointerDown(const PointerEventData& event) {
    Selectable::OnPointerDown(event);
    if (IsInteractable()) FollowPointer(event.position);
}

// The value follows the finger from the first pixel it moves.
void Slider::OnInitializePotentialDrag(PointerEventData& event) { event.useDragThreshold = false; }

void Slider::OnDrag(const PointerEventData& event) {
    if (IsInteractable()) FollowPointer(event.position);
}

int Slider::Axis() const {
    return direction == SliderDirection::LeftToRight || direction == SliderDirection::RightToLeft ? 0 : 1;
}

bool Slider::Reversed() const {
    return direction == SliderDirection::RightToLeft || direction == SliderDirection::TopToBottom;
}

// The handle's parent is the area the handle travels; without a handle, the fill's parent, or the slider itself.
RectTransform* Slider::Track() const {
    if (RectTransform* handle = handleRect.Get(); handle != nullptr && handle->parentRect() != nullptr) {
        return handle->parentRect();
    }
    if (RectTransform* fill = fillRect.Get(); fill != nullptr && fill->parentRect() != nullptr)
        return fill->parentRect();
    return AsRectTransform(&transform());
}

void Slider::FollowPointer(Vec2 screenPosition) {
    RectTransform* track = Track();
    Vec2 local;
    if (track == nullptr || !track->ScreenPointToLocalPoint(screenPosition, local)) return;
    const Rect area = track->rect();
    const int axis = Axis();
    // An area without length would make the division below meaningless.
    if (area.size()[axis] <= 0.0f) return;
    // With min -100 and size 200, local 50 gives 0.75, or 0.25 when reversed.
    const float along = std::clamp((local[axis] - area.min()[axis]) / area.size()[axis], 0.0f, 1.0f);
    SetValue(Reversed() ? 1.0f - along : along);
}

void Slider::UpdateVisuals() {
    const int axis = Axis();
    const float at = Reversed() ? 1.0f - value_ : value_;
    if (RectTransform* fill = fillRect.Get()) {
        Vec2 min(0.0f);
        Vec2 max(1.0f);
        // Reversed, a value of 0.25 puts the fill between anchors 0.75 and 1.
        if (Reversed()) {
            min[axis] = at;
        } else {
            max[axis] = at;
        }
        fill->SetAnchors(min, max);
    }
    if (RectTransform* handle = handleRect.Get()) {
        Vec2 min(0.0f);
        Vec2 max(1.0f);
        // Equal anchors pin the handle to one point on this axis; across it, the handle keeps the
        // full span.
        min[axis] = at;
        max[axis] = at;
        handle->SetAnchors(min, max);
    }
}

}  // namespace kivo
