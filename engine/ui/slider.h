#pragma once

#include "engine/ui/rect_transform.h"
#include "engine/ui/selectable.h"
#include "engine/ui/ui_event.h"

namespace kivo {

enum class SliderDirection { LeftToRight, RightToLeft, BottomToTop, TopToBottom };

// A value from 0 to 1, set by pressing or dragging along the slider. The fill
// stretches from the start to the value and the handle sits at the value.
class Slider : public Selectable, public InitializePotentialDragHandler, public DragHandler {
public:
    SliderDirection direction = SliderDirection::LeftToRight;
    Ref<RectTransform> fillRect;
    Ref<RectTransform> handleRect;
    UiEvent<float> onValueChanged;

    float value() const { return value_; }
    // Clamped to 0…1; listeners hear of a change.
    void SetValue(float value);
    void SetValueWithoutNotify(float value);

    void OnPointerDown(const PointerEventData& event) override;
    void OnInitializePotentialDrag(PointerEventData& event) override;
    void OnDrag(const PointerEventData& event) override;

protected:
    void Awake() override;

private:
    bool Store(float value);
    void FollowPointer(Vec2 screenPosition);
    void UpdateVisuals();
    RectTransform* Track() const;
    int Axis() const;
    bool Reversed() const;

    float value_ = 0.0f;
};

}  // namespace kivo
