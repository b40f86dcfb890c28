/*
 * Checks where layout groups put their children and how a group grows to fit them. Layout is
 * triggered by a direct SetLayout, by a world step or by a forced canvas update, one way in each
 * test. Positions are compared by centre.
 */
#include "engine/ui/layout_group.h"

#include <gtest/gtest.h>

#include "tests/engine/ui/ui_fixture.h"

namespace kivo {
namespace {

class LayoutGroupTest : public test::UiFixture {
protected:
    // The centre of a child in its container's space.
    static Vec2 Center(const RectTransform& child) { return Vec2(child.localPosition()) + child.rect().center(); }
};

TEST_F(LayoutGroupTest, HorizontalLinesChildrenUpWithPaddingSpacingAndAlignment) {
    RectTransform& row = MakeRect("row", root(), {0, 0}, {400, 100});  // spans -200…200, -50…50
    auto* group = row.gameObject().AddComponent<HorizontalLayoutGroup>();
    group->padding = RectPadding{10, 10, 5, 0};
    group->spacing = 5;
    RectTransform& a = MakeRect("a", row, {0, 0}, {50, 20});
    RectTransform& hidden = MakeRect("hidden", row, {0, 0}, {500, 500});
    hidden.gameObject().SetActive(false);
    RectTransform& b = MakeRect("b", row, {0, 0}, {60, 40});
    b.SetPivot({0, 0});  // the pivot does not change where a child goes

    // From the left, a's centre is -200 + 10 + 25 = -165 and b's is -140 + 5 + 30 = -105, both
    // hanging from 50 - 5 = 45. The inactive child takes neither width nor spacing.
    group->SetLayout();
    EXPECT_EQ(Center(a), Vec2(-165, 35));
    EXPECT_EQ(Center(b), Vec2(-105, 25));

    group->childAlignment = ChildAlignment::LowerRight;
    // The line now ends at 200 - 10 = 190, so b is centred at 160 and a at 130 - 5 - 25 = 100.
    // Both stand on -50, as the bottom padding is 0.
    group->SetLayout();
    EXPECT_EQ(Center(b), Vec2(160, -30));
    EXPECT_EQ(Center(a), Vec2(100, -40));
}

TEST_F(LayoutGroupTest, AVerticalGroupCanFitItsContentAndIsPlacedEveryFrame) {
    RectTransform& column = MakeRect("column", root(), {0, 0}, {100, 10});
    column.SetPivot({0.5f, 1});
    auto* group = column.gameObject().AddComponent<VerticalLayoutGroup>();
    group->padding = RectPadding{0, 0, 5, 5};
    group->spacing = 10;
    group->fitContentSize = true;
    RectTransform& a = MakeRect("a", column, {0, 0}, {100, 30});
    RectTransform& b = MakeRect("b", column, {0, 0}, {100, 40});
    // The step alone lays the group out. The top pivot makes the content run down from 0, so b's
    // centre is -(5 + 30 + 10 + 20) = -65.
    world.Step();
    EXPECT_EQ(column.rect().height, 90.0f);
    EXPECT_EQ(Center(a), Vec2(0, -20));
    EXPECT_EQ(Center(b), Vec2(0, -65));

    b.SetSizeDelta({100, 60});
    MakeRect("c", column, {0, 0}, {100, 10});
    world.Step();
    EXPECT_EQ(column.rect().height, 5 + 30 + 10 + 60 + 10 + 10 + 5.0f);
}

TEST_F(LayoutGroupTest, InnerGroupsAreSizedBeforeTheirParentsPlaceThem) {
    RectTransform& row = MakeRect("row", root(), {0, 0}, {400, 200});
    row.gameObject().AddComponent<HorizontalLayoutGroup>()->childAlignment = ChildAlignment::MiddleLeft;
    RectTransform& column = MakeRect("column", row, {0, 0}, {50, 10});
    auto* inner = column.gameObject().AddComponent<VerticalLayoutGroup>();
    inner->fitContentSize = true;
    MakeRect("x", column, {0, 0}, {50, 40});
    MakeRect("y", column, {0, 0}, {50, 40});
    // The inner group raises the column from 10 to 40 + 40 = 80, and the row puts its left edge at
    // -200, so its centre is at -175.
    Canvas::ForceUpdateCanvases();
    EXPECT_EQ(column.rect().height, 80.0f);
    EXPECT_EQ(Center(column), Vec2(-175, 0));
}

}  // namespace
}  // namespace kivo
