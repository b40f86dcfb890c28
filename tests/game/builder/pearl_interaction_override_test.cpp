/*
 * Checks how pressing a control in the builder holds back bead input and panning, and what its
 * release restores. The tests read two flags, ready() of the bead input and lockPan of the
 * navigation, around presses made as injected touches. Which flag a press changes depends on
 * whether navigation mode is on.
 */
#include "game/builder/pearl_interaction_override.h"

#include <gtest/gtest.h>

#include "tests/game/builder/navigation_fixture.h"

namespace kivo {
namespace {

class PearlInteractionOverrideTest : public test::NavigationFixture {
protected:
    PearlInteractionOverrideTest() { OpenBuilder(); }

    InputSystem& input() { return world_.Service<InputSystem>(); }
    // The step after the injected touch lets the world handle it before a test looks at the flags.
    // Finger 1 is the default, which leaves finger 0 free to drag while a control is held.
    void Press(const Component& control, int finger = 1) {
        input().InjectTouchDown(finger, ScreenPointOf(control));
        world_.Step();
    }
    void Release(const Component& control, int finger = 1) {
        input().InjectTouchUp(finger, ScreenPointOf(control));
        world_.Step();
    }
};

TEST_F(PearlInteractionOverrideTest, APressOutsideNavigationModeHoldsBeadInputUntilTheRelease) {
    Land();
    Press(*deleteBtn_);
    EXPECT_FALSE(beads_->ready());
    EXPECT_FALSE(nav_->lockPan) << "nothing pans outside navigation mode";
    Release(*deleteBtn_);
    EXPECT_TRUE(beads_->ready());
}

// Without Land() bead input is still off when the press begins, so the release must not turn it
// on.
TEST_F(PearlInteractionOverrideTest, APressWhileTheBoardLandsLeavesBeadInputOffAfterwards) {
    Press(*deleteBtn_);
    Release(*deleteBtn_);
    world_.Step();
    EXPECT_FALSE(beads_->ready());
}

// Here input comes on between press and release; putting back the state from before the press
// would wrongly switch it off.
TEST_F(PearlInteractionOverrideTest, TheBoardLandingDuringAPressKeepsBeadInputOnAfterTheRelease) {
    Press(*deleteBtn_);
    beads_->EnableInput();
    Release(*deleteBtn_);
    EXPECT_TRUE(beads_->ready());
}

TEST_F(PearlInteractionOverrideTest, APressInNavigationModeSuspendsPanningAndLeavesBeadInputOff) {
    Land();
    EnterNavigation();
    Press(*slider_, 1);
    EXPECT_TRUE(nav_->lockPan);
    Drag(kMiddle, kMiddle + Vec2(50.0f, 0.0f), 0);
    EXPECT_EQ(root_->position(), Vec3(0.0f)) << "no pan while a control is held";
    Release(*slider_, 1);
    EXPECT_FALSE(nav_->lockPan);
    EXPECT_FALSE(beads_->ready());
    Drag(kMiddle, kMiddle + Vec2(50.0f, 0.0f), 0);
    // Squaring x accepts a move either way, as long as it is more than 0.01 units.
    EXPECT_GT(root_->position().x * root_->position().x, 1e-4f) << "panning resumes";
}

TEST_F(PearlInteractionOverrideTest, LeavingNavigationModeThroughTheGuardedExitButtonLetsThePanLockGo) {
    Land();
    EnterNavigation();
    Tap(*exitBtn_);
    EXPECT_FALSE(nav_->lockPan);
    EXPECT_TRUE(beads_->ready());
    Settle();
    EnterNavigation();
    Drag(kMiddle, kMiddle + Vec2(50.0f, 0.0f), 0);
    EXPECT_GT(root_->position().x * root_->position().x, 1e-4f) << "the next visit pans";
}

// The press begins outside navigation mode and the tap ends inside it, so its release must not
// give bead input back.
TEST_F(PearlInteractionOverrideTest, EnteringNavigationModeThroughTheGuardedZoomButtonKeepsBeadInputOff) {
    Land();
    Tap(*zoomBtn_);
    world_.Step();
    EXPECT_TRUE(nav_->navMode);
    EXPECT_FALSE(beads_->ready());
    EXPECT_FALSE(nav_->lockPan);
}

TEST_F(PearlInteractionOverrideTest, AControlHiddenWhilePressedLetsGo) {
    Land();
    EnterNavigation();
    Press(*deleteBtn_);
    ASSERT_TRUE(nav_->lockPan);
    // Finger 1 is still down here, so the lock has to go without a release; the late release below
    // must change nothing.
    nav_->HideUI();
    EXPECT_FALSE(nav_->lockPan);
    nav_->ShowUI();
    Release(*deleteBtn_);
    EXPECT_FALSE(nav_->lockPan);
    EXPECT_FALSE(beads_->ready()) << "still navigating";
}

}  // namespace
}  // namespace kivo
