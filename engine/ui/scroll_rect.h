#pragma once

#include "engine/core/component.h"
#include "engine/ui/pointer_events.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/ui_event.h"

namespace kivo {

enum class ScrollMovement {
    Unrestricted,
    Elastic,  // may be pulled past the ends and springs back
    Clamped,  // stops at the ends
};

// A viewport onto a larger content rectangle, scrolled by dragging, with
// inertia. The normalized position is 0…1 on each axis: 0 shows the content's
// left or bottom edge at the viewport's, 1 its right or top edge. Content
// smaller than the viewport counts as exactly as large, placed by its pivot.
class ScrollRect : public Behaviour,
                   public InitializePotentialDragHandler,
                   public BeginDragHandler,
                   public DragHandler,
                   public EndDragHandler {
public:
    Ref<RectTransform> content;
    // The visible area; this object's rectangle when left empty.
    Ref<RectTransform> viewport;
    bool horizontal = true;
    bool vertical = true;
    ScrollMovement movementType = ScrollMovement::Elastic;
    float elasticity = 0.1f;  // seconds to spring back
    bool inertia = true;
    float decelerationRate = 0.135f;  // share of the speed left after one second
    // Raised once per frame in which the content moved, with the normalized position.
    UiEvent<Vec2> onValueChanged;

    Vec2 normalizedPosition() const;
    float horizontalNormalizedPosition() const { return NormalizedPosition(0); }
    float verticalNormalizedPosition() const { return NormalizedPosition(1); }
    // Moves the content at once, whatever the axis switches say; values are not clamped.
    void SetNormalizedPosition(Vec2 position);
    void SetHorizontalNormalizedPosition(float position) { SetNormalizedPosition(0, position); }
    void SetVerticalNormalizedPosition(float position) { SetNormalizedPosition(1, position); }

    Vec2 velocity() const { return velocity_; }
    void StopMovement() { velocity_ = Vec2(0.0f); }
    bool isDragging() const { return dragging_; }

    void OnInitializePotentialDrag(PointerEventData& event) override;
    void OnBeginDrag(const PointerEventData& event) override;
    void OnDrag(const PointerEventData& event) override;
    void OnEndDrag(const PointerEventData& event) override;

protected:
    void OnEnable() override;
    void OnDisable() override;
    void LateUpdate() override;

private:
    struct Bounds {
        Vec2 min{0.0f};
        Vec2 max{0.0f};
        Vec2 size() const { return max - min; }
        friend bool operator==(const Bounds&, const Bounds&) = default;
    };

    RectTransform* View() const;
    Bounds ViewBounds() const;
    Bounds ContentBounds() const;
    // The content's pivot in the viewport's space.
    Vec2 ContentPosition() const;
    float NormalizedPosition(int axis) const;
    void SetNormalizedPosition(int axis, float position);
    Vec2 OffsetFromBounds(Vec2 delta) const;
    // Moves the content by delta in the viewport's space, along the switched-on axes only.
    void MoveContent(Vec2 delta, bool anyAxis);
    bool PointerInView(Vec2 screenPosition, Vec2& local) const;
    void RememberState();

    Vec2 velocity_{0.0f};
    bool dragging_ = false;
    Vec2 pointerStart_{0.0f};
    Vec2 contentStart_{0.0f};  // content position in viewport space when the drag began
    Bounds previousView_;
    Bounds previousContent_;
    Vec2 previousPosition_{0.0f};
};

}  // namespace kivo
