/*
 * Lays the palette buttons out as a grid whose column count follows how far the drawer stands
 * open. Each frame the late update compares the columns that fit and the active buttons with those
 * last arranged, and lays everything out again on a difference. An arrangement records both
 * numbers first, then places the buttons and resizes the content, view and backing.
 */
#include "game/builder/palette_grid.h"

#include <algorithm>
#include <cmath>

#include "engine/core/game_object.h"

namespace kivo {

int PaletteGrid::ColumnsFor(float visibleWidth) const {
    const float cell = buttonSize + spacing;
    // The inverse of WidthFor: n columns have one gap fewer than n cells, hence the added spacing.
    // The half unit absorbs rounding: with the defaults two columns need 180, and (180 - 14 + 6 +
    // 0.5) / 86 still floors to 2.
    const int fit = static_cast<int>(std::floor((visibleWidth - 2.0f * margin + spacing + 0.5f) / cell));
    return std::clamp(fit, 1, std::max(1, maxColumns));
}

float PaletteGrid::WidthFor(int columns) const {
    return 2.0f * margin + (buttonSize + spacing) * static_cast<float>(columns) - spacing;
}

int PaletteGrid::CountButtons() const {
    int count = 0;
    for (const Transform* child : transform().children()) count += child->gameObject().activeSelf();
    return count;
}

// Only when the columns or the buttons change: a resting drawer costs its frame nothing.
void PaletteGrid::LateUpdate() {
    if (!drawer) return;
    if (ColumnsFor(-drawer->localPosition().x) != arrangedColumns_ || CountButtons() != arrangedButtons_) Arrange();
}

void PaletteGrid::Arrange() {
    RectTransform* content = AsRectTransform(&transform());
    if (content == nullptr || !drawer) return;
    arrangedButtons_ = CountButtons();
    arrangedColumns_ = ColumnsFor(-drawer->localPosition().x);
    // Rounds up, so 31 buttons in 5 columns take 7 rows; at least one row keeps the divisions
    // below valid when no button is active.
    const int rows = std::max(1, (arrangedButtons_ + arrangedColumns_ - 1) / arrangedColumns_);
    const float cell = buttonSize + spacing;
    int index = 0;
    for (Transform* child : transform().children()) {
        RectTransform* button = AsRectTransform(child);
        if (button == nullptr || !child->gameObject().activeSelf()) continue;
        // Column by column, each from the top: the first column is the closed drawer's.
        const auto column = static_cast<float>(index / rows);
        const auto row = static_cast<float>(index % rows);
        button->SetAnchors({0.0f, 1.0f}, {0.0f, 1.0f});
        button->SetPivot(Vec2(0.5f));
        button->SetAnchoredPosition({margin + buttonSize * 0.5f + cell * column, -topMargin - buttonSize * 0.5f - cell * row});
        ++index;
    }
    const float width = WidthFor(arrangedColumns_);
    content->SetSizeDelta({width, 2.0f * topMargin + cell * static_cast<float>(rows) - spacing});
    for (RectTransform* rect : {view.Get(), backing.Get()}) {
        if (rect != nullptr) rect->SetSizeDelta({width, rect->sizeDelta().y});
    }
}

}  // namespace kivo
