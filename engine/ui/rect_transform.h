#pragma once

#include <array>

#include "engine/core/transform.h"

namespace kivo {

// A rectangle in a transform's local plane.
struct Rect {
    float x = 0.0f;
    float y = 0.0f;
    float width = 0.0f;
    float height = 0.0f;

    Vec2 min() const { return {x, y}; }
    Vec2 max() const { return {x + width, y + height}; }
    Vec2 size() const { return {width, height}; }
    Vec2 center() const { return {x + width * 0.5f, y + height * 0.5f}; }
    bool Contains(Vec2 point) const {
        return point.x >= x && point.y >= y && point.x <= x + width && point.y <= y + height;
    }

    friend bool operator==(const Rect&, const Rect&) = default;
};

enum class RectAxis { Horizontal = 0, Vertical = 1 };

// The transform of a UI element: a rectangle placed by anchors on its parent's
// rectangle. The anchors (0…1 of the parent's rectangle) mark a reference
// point, or an area that the rectangle stretches with; anchoredPosition puts
// the pivot relative to that point, and sizeDelta is the size beyond the
// anchor area. The local position stays the stored truth, so moving the
// transform and setting the anchored position are the same thing; when a
// parent's rectangle changes, its children keep their anchored positions.
class RectTransform final : public Transform {
public:
    Vec2 anchorMin() const { return anchorMin_; }
    Vec2 anchorMax() const { return anchorMax_; }
    Vec2 pivot() const { return pivot_; }
    Vec2 sizeDelta() const { return sizeDelta_; }
    Vec2 anchoredPosition() const;

    void SetAnchorMin(Vec2 anchorMin);
    void SetAnchorMax(Vec2 anchorMax);
    void SetAnchors(Vec2 anchorMin, Vec2 anchorMax);
    void SetPivot(Vec2 pivot);
    void SetSizeDelta(Vec2 sizeDelta);
    void SetAnchoredPosition(Vec2 position);
    // Sets the rectangle's size along one axis, whatever the anchors.
    void SetSizeWithCurrentAnchors(RectAxis axis, float size);

    // In local coordinates: the pivot is at the origin.
    Rect rect() const;
    // Bottom-left, top-left, top-right, bottom-right, in world coordinates.
    std::array<Vec3, 4> GetWorldCorners() const;
    // The point of this rectangle's plane under a screen point. Screen-space
    // canvases put world units on screen pixels. False when the plane is edge-on.
    bool ScreenPointToLocalPoint(Vec2 screenPoint, Vec2& localPoint) const;

    RectTransform* parentRect() const;

private:
    Rect RectFor(Vec2 parentSize) const;
    Vec2 Size() const;
    Rect ParentRect() const;
    Vec2 AnchorReference(const Rect& parentRect) const;
    // Applies a change of anchors, pivot or size, keeping the anchored position.
    template <class Change>
    void Reshape(Change change);
    void FollowParent(const Rect& oldParentRect, const Rect& newParentRect);
    void MoveChildren(const Rect& oldRect, const Rect& newRect);

    Vec2 anchorMin_{0.5f};
    Vec2 anchorMax_{0.5f};
    Vec2 pivot_{0.5f};
    Vec2 sizeDelta_{100.0f, 100.0f};
};

// The rect transform of a UI object, or none.
RectTransform* AsRectTransform(Transform* transform);

}  // namespace kivo
