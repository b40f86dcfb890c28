#pragma once

#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/ui/rect_transform.h"

namespace kivo {

// The palette's layout in its drawer: a single column that scrolls while the drawer is closed,
// and as the drawer opens, more columns, filled top to bottom, until the open drawer shows the
// whole palette at once. The closed column's first colours stay where they were, the others
// flow into the new columns. It sits on the scroll content whose active children are the
// palette buttons, and widens the scroll view (and the backing behind it) to the columns shown.
class PaletteGrid : public Behaviour {
public:
    // The drawer whose local x (negative: how far it stands in from the screen's edge) decides
    // the columns shown.
    Ref<Transform> drawer;
    Ref<RectTransform> view;
    // Behind the palette, as wide as the view; may be absent.
    Ref<RectTransform> backing;
    float buttonSize = 80.0f;
    float spacing = 6.0f;
    float margin = 7.0f;     // left and right of the columns
    float topMargin = 8.0f;  // above and below them
    // The columns of the open drawer.
    int maxColumns = 5;

    // The columns that fit in a drawer standing that far in from the screen's edge.
    int ColumnsFor(float visibleWidth) const;
    // How wide the palette is with that many columns.
    float WidthFor(int columns) const;
    // Places the buttons for the drawer's place now.
    void Arrange();

protected:
    void LateUpdate() override;

private:
    int CountButtons() const;

    int arrangedColumns_ = 0;
    int arrangedButtons_ = 0;
};

}  // namespace kivo
