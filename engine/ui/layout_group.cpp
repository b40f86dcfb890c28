/*
 * Measures a line of children, then places them one after another inside the padded container.
 * SetLayout walks the children twice: once to add up the line's length, which may resize the
 * container, and once to position them. Free space is shared out by the alignment, along the line
 * for the group as a whole and across it for each child. Enabled groups are registered with the
 * canvas updater and leave it when disabled.
 */
#include "engine/ui/layout_group.h"

#include "engine/core/game_object.h"
#include "engine/core/world.h"
#include "engine/ui/canvas_updater.h"

namespace kivo {
namespace {

// How far along the free space the children sit: 0 at the left or top, 1 at the right or bottom.
float HorizontalShare(ChildAlignment alignment) { return static_cast<float>(static_cast<int>(alignment) % 3) * 0.5f; }
// The enum is a grid of three columns, so its order matters: MiddleRight is 5, giving column 2
// (share 1) and row 1 (share 0.5).
float VerticalShare(ChildAlignment alignment) { return static_cast<float>(static_cast<int>(alignment) / 3) * 0.5f; }

// The children that take part: active ones with a rect transform.
template <class Visit>
void ForEachLaidOutChild(const RectTransform& container, Visit visit) {
    for (Transform* child : container.children()) {
        RectTransform* rect = AsRectTransform(child);
        if (rect != nullptr && rect->gameObject().activeSelf()) visit(*rect);
    }
}

// Puts the child so that its rectangle's top-left corner is at (left, top) of the container's space.
void PlaceTopLeft(RectTransform& child, float left, float top) {
    // The child's rectangle is relative to its pivot, so its edges are subtracted. A 100 by 40
    // child with a centred pivot put at (0, 0) gets the local position (50, -20).
    const Rect r = child.rect();
    const Vec3 local = child.localPosition();
    child.SetLocalPosition(Vec3(left - r.x, top - (r.y + r.height), local.z));
}

}  // namespace

void LayoutGroup::OnEnable() { gameObject().world().Service<CanvasUpdater>().Register(this); }
void LayoutGroup::OnDisable() { gameObject().world().Service<CanvasUpdater>().Unregister(this); }

void LayoutGroup::UpdateDepth() {
    depth_ = 0;
    // Counts the ancestors, so a root object has depth 0.
    for (const Transform* up = transform().parent(); up != nullptr; up = up->parent()) ++depth_;
}

float LayoutGroup::LineLength(const RectTransform& container) const {
    const int axis = static_cast<int>(axis_);
    float length = axis_ == RectAxis::Horizontal ? padding.left + padding.right : padding.top + padding.bottom;
    int count = 0;
    ForEachLaidOutChild(container, [&](const RectTransform& child) {
        length += child.rect().size()[axis];
        ++count;
    });
    // Gaps lie only between children: three of 50 with spacing 10 and no padding give 170. Without
    // children the padding alone remains.
    return length + spacing * static_cast<float>(count > 0 ? count - 1 : 0);
}

void LayoutGroup::SetLayout() {
    RectTransform* container = AsRectTransform(&transform());
    if (container == nullptr) return;
    const float length = LineLength(*container);
    if (fitContentSize) container->SetSizeWithCurrentAnchors(axis_, length);
    // Read after the fitting, because both the size and the edges may have changed.
    const Rect area = container->rect();
    const float innerWidth = area.width - padding.left - padding.right;
    const float innerHeight = area.height - padding.top - padding.bottom;

    if (axis_ == RectAxis::Horizontal) {
        // When the children are longer than the container the free space is negative, so a centred
        // line sticks out equally at both ends.
        float left = area.x + padding.left + (area.width - length) * HorizontalShare(childAlignment);
        ForEachLaidOutChild(*container, [&](RectTransform& child) {
            const Vec2 size = child.rect().size();
            const float top =
                area.y + area.height - padding.top - (innerHeight - size.y) * VerticalShare(childAlignment);
            PlaceTopLeft(child, left, top);
            left += size.x + spacing;
        });
    } else {
        float top = area.y + area.height - padding.top - (area.height - length) * VerticalShare(childAlignment);
        ForEachLaidOutChild(*container, [&](RectTransform& child) {
            const Vec2 size = child.rect().size();
            const float left = area.x + padding.left + (innerWidth - size.x) * HorizontalShare(childAlignment);
            PlaceTopLeft(child, left, top);
            // Local y points up, so the next child starts lower.
            top -= size.y + spacing;
        });
    }
}

}  // namespace kivo
