/*
 * Checks how anchors, pivot, anchored position and size delta together give a rectangle and a
 * local position. A table of placements covers a single child under a fixed parent. The other
 * tests change the parent's size, write the position from either side, set a size along one axis,
 * and convert to world and screen points. Expected values are worked out by hand and compared with
 * a small tolerance where rounding may enter.
 */
#include "engine/ui/rect_transform.h"

#include <gtest/gtest.h>

#include "tests/engine/ui/ui_fixture.h"

namespace kivo {
namespace {

::testing::AssertionResult Near(Vec2 actual, Vec2 expected) {
    // The tolerance is an absolute distance, so it suits coordinates of some hundreds of units but
    // would be too strict for very large ones.
    if (glm::length(actual - expected) < 1e-4f) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "(" << actual.x << ", " << actual.y << ") != (" << expected.x << ", "
                                         << expected.y << ")";
}

::testing::AssertionResult Near(const Rect& actual, const Rect& expected) {
    // Comparing the lower corner and the size is enough, since together they fix the other
    // corners.
    if (Near(actual.min(), expected.min()) && Near(actual.size(), expected.size()))
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "rect (" << actual.x << ", " << actual.y << ", " << actual.width << ", "
                                         << actual.height << ") != (" << expected.x << ", " << expected.y << ", "
                                         << expected.width << ", " << expected.height << ")";
}

struct Placement {
    const char* name;
    Vec2 anchorMin, anchorMax, pivot, anchoredPosition, sizeDelta;
    // Measured from the child's own pivot, not from the parent: a centred 20 x 10 child has its
    // lower corner at (-10, -5).
    Rect expectedRect;
    // Where the pivot lies, measured from the parent's pivot.
    Vec2 expectedLocalPosition;
};

class RectPlacement : public test::UiFixture, public ::testing::WithParamInterface<Placement> {};

// Under a 200 x 100 parent centred on its pivot, whose rectangle is (-100, -50) to (100, 50).
TEST_P(RectPlacement, PutsThePivotAtTheAnchoredPositionFromTheAnchors) {
    const Placement& c = GetParam();
    RectTransform& parent = MakeRect("parent", root(), {0, 0}, {200, 100});
    RectTransform& child = MakeRect("child", parent, {0, 0}, {100, 100});
    // The child starts 100 x 100 at the parent's centre with other values than most cases need, so
    // each case sets all five properties before anything is read.
    child.SetAnchors(c.anchorMin, c.anchorMax);
    child.SetPivot(c.pivot);
    child.SetSizeDelta(c.sizeDelta);
    child.SetAnchoredPosition(c.anchoredPosition);

    EXPECT_TRUE(Near(child.rect(), c.expectedRect));
    EXPECT_TRUE(Near(Vec2(child.localPosition()), c.expectedLocalPosition));
    // The anchored position must read back as it was given, after it has been turned into a local
    // position.
    EXPECT_TRUE(Near(child.anchoredPosition(), c.anchoredPosition));
}

// TopBar shows the sum: the anchors span the full width, so the size is 200 * 1 + 0 by 100 * 0 +
// 40. The pivot (0.5, 1) puts the lower corner at (-100, -40), and its anchor point is the middle
// of the parent's top edge, (0, 50). The last argument turns the case names into test names, which
// must be unique and free of spaces.
INSTANTIATE_TEST_SUITE_P(
    Anchors, RectPlacement,
    ::testing::Values(
        Placement{"Centred", {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {10, 5}, {20, 10}, {-10, -5, 20, 10}, {10, 5}},
        Placement{"BottomLeftCorner", {0, 0}, {0, 0}, {0, 0}, {5, 5}, {20, 10}, {0, 0, 20, 10}, {-95, -45}},
        Placement{
            "StretchedWithAMargin", {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {-20, -10}, {-90, -45, 180, 90}, {0, 0}},
        Placement{"TopRightInset", {1, 1}, {1, 1}, {1, 1}, {-10, -10}, {30, 20}, {-30, -20, 30, 20}, {90, 40}},
        Placement{"TopBar", {0, 1}, {1, 1}, {0.5f, 1}, {0, 0}, {0, 40}, {-100, -40, 200, 40}, {0, 50}}),
    [](const ::testing::TestParamInfo<Placement>& info) { return info.param.name; });

class RectTransformTest : public test::UiFixture {};

TEST_F(RectTransformTest, ChildrenKeepTheirAnchoredPositionsWhenTheParentChangesSize) {
    RectTransform& parent = MakeRect("parent", root(), {0, 0}, {200, 100});
    RectTransform& corner = MakeRect("corner", parent, {0, 0}, {30, 20});
    corner.SetAnchors({1, 1}, {1, 1});
    corner.SetPivot({1, 1});
    corner.SetAnchoredPosition({-10, -10});
    RectTransform& fill = MakeRect("fill", parent, {0, 0}, {-20, -10});
    fill.SetAnchors({0, 0}, {1, 1});
    RectTransform& inner = MakeRect("inner", fill, {0, 0}, {10, 10});
    inner.SetAnchors({0, 0}, {0, 0});
    inner.SetPivot({0, 0});
    inner.SetAnchoredPosition({5, 5});

    // The corner's anchor point moves to (200, 100), less 10 each way. The fill becomes 400 - 20
    // by 200 - 10. The change must also pass through the fill to its child, whose anchor point is
    // now (-190, -95).
    parent.SetSizeDelta({400, 200});

    EXPECT_TRUE(Near(Vec2(corner.localPosition()), {190, 90}));
    EXPECT_TRUE(Near(corner.anchoredPosition(), {-10, -10}));
    EXPECT_TRUE(Near(fill.rect(), {-190, -95, 380, 190}));
    EXPECT_TRUE(Near(Vec2(inner.localPosition()), {-185, -90}));
}

TEST_F(RectTransformTest, LocalPositionAndAnchoredPositionAreOneValue) {
    RectTransform& parent = MakeRect("parent", root(), {0, 0}, {200, 100});
    RectTransform& child = MakeRect("child", parent, {0, 0}, {20, 20});
    child.SetAnchors({0, 0}, {0, 0});
    child.SetAnchoredPosition({30, 40});
    // The anchor point is (-100, -50), so the child is at (-70, -10) and moves to (-65, -15),
    // which reads back as (35, 35).
    child.SetLocalPosition(child.localPosition() + Vec3(5, -5, 0));
    EXPECT_TRUE(Near(child.anchoredPosition(), {35, 35}));

    // A new pivot keeps the anchored position: the rectangle moves around the pivot point.
    child.SetPivot({0, 0});
    EXPECT_TRUE(Near(child.anchoredPosition(), {35, 35}));
    EXPECT_TRUE(Near(child.rect(), {0, 0, 20, 20}));
}

TEST_F(RectTransformTest, SizeAlongAnAxisWhateverTheAnchors) {
    RectTransform& parent = MakeRect("parent", root(), {0, 0}, {200, 100});
    RectTransform& band = MakeRect("band", parent, {0, 0}, {0, 30});
    band.SetAnchors({0, 0.5f}, {1, 0.5f});
    // The anchors already span 200 units, so a width of 50 needs a size delta of 50 - 200 = -150.
    // The height's 30 must stay as it was.
    band.SetSizeWithCurrentAnchors(RectAxis::Horizontal, 50);
    EXPECT_TRUE(Near(band.sizeDelta(), {-150, 30}));
    EXPECT_EQ(band.rect().width, 50.0f);
}

TEST_F(RectTransformTest, WorldCornersAndScreenPointsFollowTheParentsTransform) {
    RectTransform& parent = MakeRect("parent", root(), {100, 0}, {200, 100});
    parent.SetLocalScale({2, 2, 1});
    RectTransform& child = MakeRect("child", parent, {0, 0}, {20, 10});

    // The corners run from bottom left to top left, top right and bottom right. Half of 20 x 10 is
    // (10, 5), doubled by the parent's scale to (20, 10).
    const std::array<Vec3, 4> corners = child.GetWorldCorners();
    const Vec2 center = Screen({100, 0});
    EXPECT_TRUE(Near(Vec2(corners[0]), center + Vec2(-20, -10)));
    EXPECT_TRUE(Near(Vec2(corners[1]), center + Vec2(-20, 10)));
    EXPECT_TRUE(Near(Vec2(corners[2]), center + Vec2(20, 10)));
    EXPECT_TRUE(Near(Vec2(corners[3]), center + Vec2(20, -10)));

    Vec2 local;
    // The way back divides by the scale: (10, 5) / 2 = (5, 2.5). The point is read only if the
    // conversion succeeded, hence the assertion.
    ASSERT_TRUE(child.ScreenPointToLocalPoint(center + Vec2(10, 5), local));
    EXPECT_TRUE(Near(local, {5, 2.5f}));
}

}  // namespace
}  // namespace kivo
