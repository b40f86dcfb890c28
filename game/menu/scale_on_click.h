#pragma once

#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/math/types.h"
#include "engine/tween/tween.h"
#include "engine/ui/pointer_events.h"

namespace kivo {

class Button;
class Transform;

// Grows a button's target a little while it is pressed and shrinks it back on release, only
// while the button is interactable. Disabling the component switches the effect off (locked
// pattern tiles). The scene builder may set optionalTarget (the own transform otherwise) and
// targetSize; btn is the button on the own object, found at start.
class ScaleOnClick : public Behaviour, public PointerDownHandler, public PointerUpHandler {
public:
    static constexpr float kSeconds = 0.1f;

    Ref<Transform> optionalTarget;
    Vec3 targetSize{1.1f};
    Ref<Button> btn;

    void OnPointerDown(const PointerEventData& event) override;
    void OnPointerUp(const PointerEventData& event) override;

protected:
    void Start() override;

private:
    bool Interactable() const;
    // Stops the previous press's tween first, so a quick release never fights it.
    void ScaleFromTo(const Vec3& from, const Vec3& to);

    Tween scaling_;
};

}  // namespace kivo
