/*
 * Checks how a scroll rect moves its content, both from code and under a finger. Each test starts
 * with the content at its top left and the change counter at zero. Drags are fed through the
 * fixture's touch input one step per frame, since dragging, springing back and gliding all play
 * out over frames. Positions are read from the content's anchored position, where x falls as the
 * view moves right and y rises as it moves down.
 */
#include "engine/ui/scroll_rect.h"

#include <gtest/gtest.h>

#include "tests/engine/ui/ui_fixture.h"

namespace kivo {
namespace {

// A 200 x 100 viewport on a 1000 x 300 content anchored at its top-left
// corner: at anchored position (0, 0) the view shows the content's top-left.
class ScrollRectTest : public test::UiFixture {
protected:
    ScrollRectTest() {
        Image& view = MakeImage("view", root(), {0, 0}, {200, 100});
        scroll = view.gameObject().AddComponent<ScrollRect>();
        content = &MakeRect("content", view.transform(), {0, 0}, {1000, 300});
        content->SetAnchors({0, 1}, {0, 1});
        content->SetPivot({0, 1});
        content->SetAnchoredPosition({0, 0});
        scroll->content = content;
        scroll->onValueChanged.AddListener([this](Vec2) { ++changes; });
        // This step absorbs the changes made while building, so the counter reset below leaves
        // later tests counting their own moves.
        world.Step();
        changes = 0;
    }

    // Moves the finger in equal parts, one frame each: from 50 to -50 in 10 steps it visits 40, 30
    // and so on. Fewer steps over the same distance make a faster drag. The frame after the
    // release has also passed on return.
    void Drag(Vec2 from, Vec2 to, int steps) {
        Down(from);
        world.Step();
        for (int i = 1; i <= steps; ++i) {
            MoveTo(from + (to - from) * (static_cast<float>(i) / steps));
            world.Step();
        }
        Up(to);
        world.Step();
    }

    ScrollRect* scroll = nullptr;
    RectTransform* content = nullptr;
    int changes = 0;
};

struct PositionCase {
    Vec2 normalized;
    Vec2 anchored;
};

class NormalizedPosition : public ScrollRectTest, public ::testing::WithParamInterface<PositionCase> {};

TEST_P(NormalizedPosition, MatchesTheContentsAnchoredPositionBothWays) {
    const PositionCase& c = GetParam();
    // The position is -800 * x across and 200 * (1 - y) down, so (0.25, 0.75) gives (-200, 50).
    // The vertical value is turned over because 1 means the top.
    scroll->SetNormalizedPosition(c.normalized);
    EXPECT_NEAR(content->anchoredPosition().x, c.anchored.x, 1e-3f);
    EXPECT_NEAR(content->anchoredPosition().y, c.anchored.y, 1e-3f);

    // Clears the position that the setter left, so the reading below depends on the anchored
    // position written by hand.
    content->SetAnchoredPosition({0, 0});
    content->SetAnchoredPosition(c.anchored);
    EXPECT_NEAR(scroll->normalizedPosition().x, c.normalized.x, 1e-5f);
    EXPECT_NEAR(scroll->normalizedPosition().y, c.normalized.y, 1e-5f);
}

// 800 units of the content's width and 200 of its height are hidden.
INSTANTIATE_TEST_SUITE_P(Positions, NormalizedPosition,
                         ::testing::Values(PositionCase{{0, 1}, {0, 0}}, PositionCase{{1, 0}, {-800, 200}},
                                           PositionCase{{0.5f, 0.5f}, {-400, 100}},
                                           PositionCase{{0.25f, 0.75f}, {-200, 50}},
                                           // Not clamped: a caller that wants 0…1 clamps.
                                           PositionCase{{-0.5f, 1.5f}, {400, -100}}));

TEST_F(ScrollRectTest, ContentSmallerThanTheViewCountsAsFillingIt) {
    // At 150 units in a 200-unit view nothing is hidden, so there is no range to divide by. The
    // reading is one end or the other: 0 with the left edges together, 1 once the content sits
    // further left.
    content->SetSizeDelta({150, 300});
    EXPECT_EQ(scroll->horizontalNormalizedPosition(), 0.0f);
    content->SetAnchoredPosition({-20, 0});
    EXPECT_EQ(scroll->horizontalNormalizedPosition(), 1.0f);
    scroll->SetHorizontalNormalizedPosition(0.0f);
    // Placed by its left pivot: its left edge at the view's.
    EXPECT_NEAR(content->anchoredPosition().x, 0.0f, 1e-3f);
}

TEST_F(ScrollRectTest, DraggingMovesTheContentAlongTheSwitchedOnAxesOnly) {
    scroll->movementType = ScrollMovement::Clamped;
    scroll->inertia = false;
    scroll->vertical = false;
    Drag({50, 0}, {-50, 30}, 10);
    EXPECT_NEAR(content->anchoredPosition().y, 0.0f, 1e-3f);
    // The drag began after the first step, once the finger had moved 10 pixels; it follows from there.
    EXPECT_NEAR(content->anchoredPosition().x, -90.0f, 1e-3f);

    scroll->vertical = true;
    Drag({0, 0}, {0, -500}, 10);  // past the top: clamped
    EXPECT_NEAR(content->anchoredPosition().y, 0.0f, 1e-3f);
    // Dragging up shows the lower part, and the content stops when its bottom meets the view's:
    // 300 - 100 = 200.
    Drag({0, 0}, {0, 500}, 10);
    EXPECT_NEAR(content->anchoredPosition().y, 200.0f, 1e-3f);
}

TEST_F(ScrollRectTest, ElasticContentSpringsBackToItsEnd) {
    // Without inertia the return after the release is the spring's work alone, not mixed with a
    // glide.
    scroll->inertia = false;
    Drag({0, 0}, {200, 0}, 10);
    const float pulled = content->anchoredPosition().x;
    EXPECT_GT(pulled, 0.0f);
    EXPECT_LT(pulled, 190.0f);  // it gives less than the finger moved
    world.StepSeconds(1.0);
    EXPECT_NEAR(content->anchoredPosition().x, 0.0f, 0.5f);
    EXPECT_EQ(scroll->velocity(), Vec2(0.0f));
}

TEST_F(ScrollRectTest, ContentGlidesOnAfterAFlingAndComesToRest) {
    // Starting in the middle, at -400, leaves 400 units on either side for the glide.
    scroll->SetHorizontalNormalizedPosition(0.5f);
    world.Step();
    // Four steps over 200 pixels move the finger 50 pixels a frame, so it is still fast when it
    // lifts.
    Drag({100, 0}, {-100, 0}, 4);
    const float released = content->anchoredPosition().x;
    EXPECT_LT(scroll->velocity().x, 0.0f);
    world.StepFrames(10);
    const float glided = content->anchoredPosition().x;
    EXPECT_LT(glided, released);
    world.StepSeconds(5.0);
    EXPECT_EQ(scroll->velocity(), Vec2(0.0f));
    const float rest = content->anchoredPosition().x;
    world.StepFrames(10);
    // Exact equality is meant here: once at rest, the content must not creep at all.
    EXPECT_EQ(content->anchoredPosition().x, rest);
}

TEST_F(ScrollRectTest, ReportsEachFrameInWhichTheContentMovedOnce) {
    world.StepFrames(3);
    EXPECT_EQ(changes, 0);
    // Both sets fall within one frame, so they must give a single report, and the idle frame after
    // it must add none.
    scroll->SetNormalizedPosition({0.5f, 0.5f});
    scroll->SetNormalizedPosition({0.6f, 0.5f});
    world.Step();
    EXPECT_EQ(changes, 1);
    world.Step();
    EXPECT_EQ(changes, 1);
}

}  // namespace
}  // namespace kivo
