#pragma once

#include "engine/core/component.h"
#include "engine/ui/rect_transform.h"

namespace kivo {

struct RectPadding {
    float left = 0.0f;
    float right = 0.0f;
    float top = 0.0f;
    float bottom = 0.0f;
};

enum class ChildAlignment {
    UpperLeft, UpperCenter, UpperRight,
    MiddleLeft, MiddleCenter, MiddleRight,
    LowerLeft, LowerCenter, LowerRight,
};

// Lines up the active children of its rect transform in child order, each at
// its own size: left to right, or top to bottom. Children keep their sizes; the
// group places them every frame, so their positions are its to set.
class LayoutGroup : public Behaviour {
public:
    RectPadding padding;
    float spacing = 0.0f;
    ChildAlignment childAlignment = ChildAlignment::UpperLeft;
    // The container's size along the line follows its children (scroll content).
    bool fitContentSize = false;

    // Places the children now.
    void SetLayout();

    int depth() const { return depth_; }
    void UpdateDepth();

protected:
    explicit LayoutGroup(RectAxis axis) : axis_(axis) {}
    void OnEnable() override;
    void OnDisable() override;

private:
    float LineLength(const RectTransform& container) const;

    RectAxis axis_;
    int depth_ = 0;
};

class HorizontalLayoutGroup final : public LayoutGroup {
public:
    HorizontalLayoutGroup() : LayoutGroup(RectAxis::Horizontal) {}
};

class VerticalLayoutGroup final : public LayoutGroup {
public:
    VerticalLayoutGroup() : LayoutGroup(RectAxis::Vertical) {}
};

}  // namespace kivo
