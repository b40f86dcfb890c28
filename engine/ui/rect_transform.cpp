/*
 * Computes UI rectangles from anchors, pivot and size delta, and keeps anchored positions steady
 * when any of these change. Rectangles are not stored: each query derives the size, going up the
 * parents as long as the anchors are apart. The setters pass their change through Reshape, which
 * restores the anchored position and then hands the old and new rectangles to the children. These
 * shift in turn and pass the change further down.
 */
#include "engine/ui/rect_transform.h"

#include <cmath>

#include "engine/core/game_object.h"
#include "engine/ui/final_component.h"

namespace kivo {

RectTransform* AsRectTransform(Transform* transform) {
    // RectTransform is final: comparing types is the cheap, exact test.
    if (transform == nullptr || typeid(*transform) != typeid(RectTransform)) return nullptr;
    return static_cast<RectTransform*>(transform);
}

RectTransform* RectTransform::parentRect() const { return AsRectTransform(parent()); }

Rect RectTransform::RectFor(Vec2 parentSize) const {
    // With a parent 400 wide, anchors 0 and 1 and a size delta of -20, the width is 380, and a
    // centred pivot puts the left edge at -190.
    const Vec2 size = parentSize * (anchorMax_ - anchorMin_) + sizeDelta_;
    const Vec2 min = -pivot_ * size;
    return Rect{min.x, min.y, size.x, size.y};
}

Vec2 RectTransform::Size() const {
    // With the anchors together the parent's size does not matter: no walk up the tree.
    if (anchorMin_ == anchorMax_) return sizeDelta_;
    const RectTransform* parent = parentRect();
    // Without a rect transform as parent, the anchor area counts as empty and the size delta is
    // the whole size.
    return (parent != nullptr ? parent->Size() : Vec2(0.0f)) * (anchorMax_ - anchorMin_) + sizeDelta_;
}

Rect RectTransform::ParentRect() const {
    const RectTransform* parent = parentRect();
    return parent != nullptr ? parent->rect() : Rect{};
}

Rect RectTransform::rect() const {
    const Vec2 size = Size();
    const Vec2 min = -pivot_ * size;
    return Rect{min.x, min.y, size.x, size.y};
}

Vec2 RectTransform::AnchorReference(const Rect& parentRect) const {
    // The pivot picks the point between the anchors. For a parent from -200 to 200, anchors 0 and
    // 0.5 with pivot 0.5 give 0.25 of the width, which is -100.
    return parentRect.min() + parentRect.size() * glm::mix(anchorMin_, anchorMax_, pivot_);
}

Vec2 RectTransform::anchoredPosition() const { return Vec2(localPosition()) - AnchorReference(ParentRect()); }

void RectTransform::SetAnchoredPosition(Vec2 position) {
    const Vec2 local = AnchorReference(ParentRect()) + position;
    SetLocalPosition(Vec3(local, localPosition().z));
}

template <class Change>
void RectTransform::Reshape(Change change) {
    // Both values depend on the fields about to change, so they must be read first.
    const Vec2 anchored = anchoredPosition();
    const Rect before = rect();
    change();
    SetAnchoredPosition(anchored);
    MoveChildren(before, rect());
}

void RectTransform::SetAnchorMin(Vec2 anchorMin) {
    if (anchorMin == anchorMin_) return;
    Reshape([&] { anchorMin_ = anchorMin; });
}

void RectTransform::SetAnchorMax(Vec2 anchorMax) {
    if (anchorMax == anchorMax_) return;
    Reshape([&] { anchorMax_ = anchorMax; });
}

void RectTransform::SetAnchors(Vec2 anchorMin, Vec2 anchorMax) {
    if (anchorMin == anchorMin_ && anchorMax == anchorMax_) return;
    Reshape([&] {
        anchorMin_ = anchorMin;
        anchorMax_ = anchorMax;
    });
}

void RectTransform::SetPivot(Vec2 pivot) {
    if (pivot == pivot_) return;
    Reshape([&] { pivot_ = pivot; });
}

void RectTransform::SetSizeDelta(Vec2 sizeDelta) {
    if (sizeDelta == sizeDelta_) return;
    Reshape([&] { sizeDelta_ = sizeDelta; });
}

void RectTransform::SetSizeWithCurrentAnchors(RectAxis axis, float size) {
    const int i = static_cast<int>(axis);
    Vec2 delta = sizeDelta_;
    // Solves the size formula for the delta: 300 wide in a parent of 400 with anchors 0 and 1
    // needs -100.
    delta[i] = size - ParentRect().size()[i] * (anchorMax_[i] - anchorMin_[i]);
    SetSizeDelta(delta);
}

void RectTransform::MoveChildren(const Rect& oldRect, const Rect& newRect) {
    // An unchanged rectangle leaves the children's references where they were, so the descent ends
    // here.
    if (oldRect == newRect) return;
    for (Transform* child : children()) {
        if (RectTransform* rectChild = AsRectTransform(child)) rectChild->FollowParent(oldRect, newRect);
    }
}

void RectTransform::FollowParent(const Rect& oldParentRect, const Rect& newParentRect) {
    // The parent already has its new rectangle, so the old one of this child has to be worked out
    // from the old parent size.
    const Rect before = RectFor(oldParentRect.size());
    const Vec2 shift = AnchorReference(newParentRect) - AnchorReference(oldParentRect);
    // Moving by as much as the anchor reference moved leaves the anchored position unchanged.
    SetLocalPosition(localPosition() + Vec3(shift, 0.0f));
    MoveChildren(before, rect());
}

std::array<Vec3, 4> RectTransform::GetWorldCorners() const {
    const Rect r = rect();
    const Mat4 toWorld = localToWorldMatrix();
    const auto corner = [&](float x, float y) { return Vec3(toWorld * Vec4(x, y, 0.0f, 1.0f)); };
    return {corner(r.x, r.y), corner(r.x, r.y + r.height), corner(r.x + r.width, r.y + r.height),
            corner(r.x + r.width, r.y)};
}

bool RectTransform::ScreenPointToLocalPoint(Vec2 screenPoint, Vec2& localPoint) const {
    const Mat4 toLocal = worldToLocalMatrix();
    const Vec3 origin(toLocal * Vec4(screenPoint, 0.0f, 1.0f));
    // The w of 0 keeps translation out of the direction. The ray is then cut with the local plane
    // z = 0.
    const Vec3 direction(toLocal * Vec4(0.0f, 0.0f, 1.0f, 0.0f));
    if (std::abs(direction.z) < 1e-6f) return false;
    const Vec3 hit = origin - direction * (origin.z / direction.z);
    localPoint = Vec2(hit);
    return true;
}

}  // namespace kivo
