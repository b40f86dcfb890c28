/*
 * Drives the builder's navigation mode with simulated touches in the real builder scene: entering
 * and leaving it, zooming with the slider, panning by finger, and laying out the controls around a
 * notch. The fixture leaves the board still landing, so a test that navigates calls Land and then
 * EnterNavigation first. Positions are compared with a control's rest place, which is the scene
 * default plus any notch offset, and navigation adds its slide to that. Settle waits out the
 * slides before a position is read.
 */
#include "game/builder/navigation_control.h"

#include <cmath>

#include <gtest/gtest.h>

#include "game/builder/button_validation.h"
#include "game/builder/manage_colours.h"
#include "tests/game/builder/navigation_fixture.h"

namespace kivo {
namespace {

// Opens the builder in its constructor, after the fixture's own constructor has set the 1024 by
// 768 screen that the expected positions rely on.
class NavigationControlTest : public test::NavigationFixture {
protected:
    NavigationControlTest() { OpenBuilder(); }

    // The backdrop's half height (visible height at the board plus bgOffset) and half width.
    float C() const { return 0.4f + 2.0f * std::tan(glm::radians(camera_->fieldOfView / 2)) * -kBuilderCameraStart.z; }
    float D() const { return 1.4375f * C(); }

    // Panning moves the board's root, so the pan tests measure this world position.
    Vec3 Root() const { return root_->position(); }
};

TEST_F(NavigationControlTest, ZoomSetUpSizesTheBackdropUnderTheRootAndSetsThePanLimits) {
    EXPECT_FLOAT_EQ(nav_->maxZoom, kBuilderCameraStart.z);
    EXPECT_EQ(background_->parent(), root_);
    EXPECT_EQ(background_->localPosition(), kBuilderCameraStart * Vec3(1, 1, 0) + Vec3(0.02f, -0.04f, 0.025f));
    // C and D are half sizes, hence the doubling. The pan limits below are fractions of the same
    // halves: a quarter of the half width and 0.33 of the half height.
    EXPECT_NEAR(background_->localScale().x, 2 * D(), 1e-4f);
    EXPECT_NEAR(background_->localScale().y, 2 * C(), 1e-4f);
    EXPECT_EQ(bgCamera_->transform().position(), kBuilderCameraStart);
    EXPECT_NEAR(nav_->maxPanX, 0.25f * D(), 1e-5f);
    EXPECT_NEAR(nav_->minPanX, -0.25f * D(), 1e-5f);
    EXPECT_NEAR(nav_->maxPanY, 0.33f * C(), 1e-5f);
    EXPECT_NEAR(nav_->minPanY, -0.33f * C(), 1e-5f);
}

TEST_F(NavigationControlTest, AtStartTheSliderAndTheExitButtonWaitOffScreen) {
    EXPECT_FALSE(slider_->enabled());
    EXPECT_EQ(Pos(slider_), Rest(BuilderControl::zoomSlider) + Vec3(-160.0f, 0.0f, 0.0f));
    EXPECT_EQ(Rest(BuilderControl::exitNavBtn), Default(BuilderControl::exitNavBtn));
    // -512 + 75 = -437, and one canvas width of 1024 more gives 587, beyond the canvas's right
    // edge at 512. Navigation mode brings the button in to 437.
    EXPECT_FLOAT_EQ(Pos(exitBtn_).x, -512.0f + 75.0f + 1024.0f) << "one canvas width right of its scene place";
    EXPECT_EQ(Pos(zoomBtn_), Rest(BuilderControl::zoomBtn));
    EXPECT_FALSE(nav_->GetNavMode());
}

TEST_F(NavigationControlTest, TheZoomButtonDoesNothingBeforeTheBoardHasLanded) {
    Tap(*zoomBtn_);
    // Waits as long as a slide takes, so a slide started by the tap would show in the positions.
    Settle();
    EXPECT_FALSE(nav_->navMode);
    EXPECT_EQ(Pos(slider_), Rest(BuilderControl::zoomSlider) + Vec3(-160.0f, 0.0f, 0.0f));
    EXPECT_EQ(Pos(zoomBtn_), Rest(BuilderControl::zoomBtn));
    EXPECT_FALSE(beads_->ready()) << "still landing";
}

TEST_F(NavigationControlTest, NavigationModeMovesTheControlsAsideAndTurnsBeadInputOffUntilItEnds) {
    Land();
    ASSERT_TRUE(beads_->ready());
    // Opens the delete-all panel, so that entering navigation has something to close.
    Tap(*deleteAll_);
    EnterNavigation();
    EXPECT_TRUE(nav_->GetNavMode());
    EXPECT_FALSE(beads_->ready());
    EXPECT_TRUE(slider_->interactable);
    EXPECT_FALSE(deleteAll_->isExtended) << "an open panel closes";
    EXPECT_EQ(Pos(slider_), Rest(BuilderControl::zoomSlider));
    EXPECT_EQ(Pos(materialButtons_), Rest(BuilderControl::materialButtons) + Vec3(170.0f, 0.0f, 0.0f));
    // Aside by at least the layout's distances, and whole off the screen.
    EXPECT_LE(Pos(backBtn_).x, Rest(BuilderControl::backBtn).x - 115.0f);
    // Screen x = 0 is the left border, so a right edge at or below it means that no part is still
    // visible, which the distance check alone would not show.
    EXPECT_LE(RightEdge(backBtn_), 0.0f);
    EXPECT_EQ(Pos(zoomBtn_), Rest(BuilderControl::zoomBtn) + Vec3(-200.0f, 0.0f, 0.0f));
    EXPECT_EQ(Pos(lightBtn_), Rest(BuilderControl::lightBtn) + Vec3(-200.0f, 0.0f, 0.0f));
    EXPECT_EQ(Pos(deleteBtn_), Rest(BuilderControl::deleteBtn) + Vec3(-200.0f, 0.0f, 0.0f));
    EXPECT_EQ(Pos(deleteAllPanel_), Rest(BuilderControl::deleteAllBtn) + Vec3(-200.0f, 0.0f, 0.0f));
    EXPECT_LE(Pos(undoBtns_).x, Rest(BuilderControl::undoBtns).x - 200.0f);
    EXPECT_LE(RightEdge(ButtonNamed("UndoButton")), 0.0f) << "undo and redo leave the screen whole";
    EXPECT_LE(RightEdge(ButtonNamed("RedoButton")), 0.0f);
    EXPECT_LE(Pos(ironBtn_).x, Rest(BuilderControl::ironingBtn).x - 115.0f);
    EXPECT_LE(RightEdge(ironBtn_), 0.0f);
    EXPECT_FLOAT_EQ(Pos(exitBtn_).x, 512.0f - 75.0f) << "at the right edge";

    Tap(*exitBtn_);
    EXPECT_FALSE(nav_->navMode);
    // Checked before Settle: bead input returns without waiting for the controls to slide back.
    EXPECT_TRUE(beads_->ready()) << "back on from the end of the frame that left";
    EXPECT_FALSE(slider_->interactable);
    Settle();
    EXPECT_EQ(Pos(slider_), Rest(BuilderControl::zoomSlider) + Vec3(-160.0f, 0.0f, 0.0f));
    EXPECT_EQ(Pos(materialButtons_), Rest(BuilderControl::materialButtons));
    EXPECT_EQ(Pos(backBtn_), Rest(BuilderControl::backBtn));
    EXPECT_EQ(Pos(zoomBtn_), Rest(BuilderControl::zoomBtn));
    EXPECT_EQ(Pos(deleteAllPanel_), Rest(BuilderControl::deleteAllBtn));
    EXPECT_EQ(Pos(undoBtns_), Rest(BuilderControl::undoBtns));
    EXPECT_EQ(Pos(ironBtn_), Rest(BuilderControl::ironingBtn));
    EXPECT_EQ(Pos(exitBtn_), Rest(BuilderControl::exitNavBtn));
}

TEST_F(NavigationControlTest, LeavingAndEnteringWithinOneFrameKeepsBeadInputOff) {
    Land();
    EnterNavigation();
    // Direct calls with no step between them keep both changes in one frame. Leaving turns bead
    // input back on at the frame's end, and entering again must win over that pending change.
    nav_->HideNavigationUI();
    nav_->DisplayNavigationUI();
    world_.Step();
    EXPECT_TRUE(nav_->navMode);
    EXPECT_FALSE(beads_->ready());
}

TEST_F(NavigationControlTest, TheSliderEndsPutTheCameraAtTheStartDistanceAndAtMinZoom) {
    Land();
    EnterNavigation();
    // The slider runs from the start distance at 0 to z = -1 at 1. It leaves the camera's x alone,
    // and the backdrop's camera must go along.
    SlideTo(1.0f);
    EXPECT_FLOAT_EQ(slider_->value(), 1.0f);
    EXPECT_FLOAT_EQ(camera_->transform().localPosition().z, -1.0f);
    EXPECT_EQ(bgCamera_->transform().localPosition(), camera_->transform().localPosition());
    EXPECT_FLOAT_EQ(camera_->transform().localPosition().x, kBuilderCameraStart.x);
    SlideTo(0.0f);
    EXPECT_FLOAT_EQ(camera_->transform().localPosition().z, kBuilderCameraStart.z);
    EXPECT_EQ(Root(), Vec3(0.0f)) << "a press on the slider pans nothing";
}

TEST_F(NavigationControlTest, ZoomingOutSlidesAPannedBoardBackToTheWorldOrigin) {
    Land();
    EnterNavigation();
    SlideTo(0.8f);
    ASSERT_NEAR(slider_->value(), 0.8f, 1e-3f);
    const Vec2 to = kMiddle + Vec2(60.0f, 40.0f);
    // The board has to follow the finger, so the expected pan is the finger's path projected to
    // the board's depth at this zoom.
    const Vec3 expected = WorldMove(kMiddle, to);
    Drag(kMiddle, to);
    const Vec3 panned = Root();
    EXPECT_NEAR(panned.x, expected.x, 1e-4f);
    EXPECT_NEAR(panned.y, expected.y, 1e-4f);
    ASSERT_GT(glm::length(panned), 0.05f);

    // The way back is proportional to the slider: 0.4 out of the 0.8 at which the board was panned
    // leaves half of the offset, and 0 leaves none.
    SlideTo(0.4f);
    EXPECT_NEAR(Root().x, panned.x / 2, 1e-3f) << "half way back at half the zoom";
    EXPECT_NEAR(Root().y, panned.y / 2, 1e-3f);
    SlideTo(0.0f);
    EXPECT_NEAR(glm::length(Root()), 0.0f, 1e-6f);
}

TEST_F(NavigationControlTest, ZoomingOutAfterAPanAtAMiddleZoomStartsFromWhereTheBoardIs) {
    Land();
    EnterNavigation();
    SlideTo(0.8f);
    Drag(kMiddle, kMiddle + Vec2(60.0f, 0.0f));
    SlideTo(0.4f);
    Drag(kMiddle, kMiddle + Vec2(0.0f, 40.0f));
    const Vec3 panned = Root();
    // From 0.4 to 0.38 the offset shrinks to 0.38 / 0.4 = 0.95 of itself, a move of 5 percent and
    // within the 10 percent allowed. Reckoned from the first pan at 0.8, the board would lose the
    // second pan at once.
    SlideTo(0.38f);
    EXPECT_LT(glm::length(Root() - panned), 0.1f * glm::length(panned)) << "no jump towards the origin";
    SlideTo(0.0f);
    EXPECT_NEAR(glm::length(Root()), 0.0f, 1e-6f);
}

struct PanLimitCase {
    const char* name;
    Vec2 fingerMove;
};

class PanLimitTest : public NavigationControlTest, public ::testing::WithParamInterface<PanLimitCase> {};

TEST_P(PanLimitTest, APanStopsAtTheLimitsAroundTheStart) {
    Land();
    EnterNavigation();
    // From kMiddle at (600, 384) the moves end at x = 220 or 980, or at y = 24 or 744, so the
    // finger stays on the screen while asking for more than the limits allow.
    Drag(kMiddle, kMiddle + GetParam().fingerMove);
    const Vec3 root = Root();
    EXPECT_LE(std::abs(root.x), 0.25f * D() + 1e-5f);
    EXPECT_LE(std::abs(root.y), 0.33f * C() + 1e-5f);
    // Each case moves along one axis, and that axis must sit at its limit, so a pan that stops
    // short fails too.
    const bool alongX = GetParam().fingerMove.x != 0.0f;
    EXPECT_NEAR(std::abs(alongX ? root.x : root.y), alongX ? 0.25f * D() : 0.33f * C(), 1e-5f) << "held at the limit";
    // panEnd holds the clamped position, not the point the finger asked for.
    EXPECT_EQ(nav_->panEnd, root);
}

INSTANTIATE_TEST_SUITE_P(EveryDirection, PanLimitTest,
                         ::testing::Values(PanLimitCase{"Left", {-380.0f, 0.0f}}, PanLimitCase{"Right", {380.0f, 0.0f}},
                                           PanLimitCase{"Down", {0.0f, -360.0f}}, PanLimitCase{"Up", {0.0f, 360.0f}}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(NavigationControlTest, ASecondFingerDoesNotPanWhileTheFirstIsDown) {
    Land();
    EnterNavigation();
    // The finger stays down, because lift is false, and so keeps the pan to itself.
    Drag(kMiddle, kMiddle + Vec2(40.0f, 0.0f), 0, false);
    const Vec3 afterFirst = Root();
    Drag(kMiddle + Vec2(0.0f, 100.0f), kMiddle + Vec2(-100.0f, 200.0f), 1);
    EXPECT_EQ(Root(), afterFirst);

    // Released where its drag ended, which frees panning. The next drag with finger 1 is a new
    // touch and adds to the offset already there.
    world_.Service<InputSystem>().InjectTouchUp(0, kMiddle + Vec2(40.0f, 0.0f));
    world_.Step();
    Drag(kMiddle, kMiddle + Vec2(0.0f, -30.0f), 1);
    EXPECT_NEAR(Root().y, afterFirst.y + WorldMove(kMiddle, kMiddle + Vec2(0.0f, -30.0f)).y, 1e-4f)
        << "the next finger down pans";
}

TEST_F(NavigationControlTest, NothingPansOutsideNavigationMode) {
    Land();
    Drag(kMiddle, kMiddle + Vec2(60.0f, 40.0f));
    EXPECT_EQ(Root(), Vec3(0.0f));
}

TEST_F(NavigationControlTest, ACanceledPanLeavesTheNextFingerFreeToPan) {
    Land();
    EnterNavigation();
    InputSystem& input = world_.Service<InputSystem>();
    // Finger 3 takes the pan and is then cancelled, not lifted. If a cancel did not give the pan
    // up, finger 0 would be shut out like the second finger in the two-finger test.
    input.InjectTouchDown(3, kMiddle);
    world_.Step();
    input.InjectTouchCancel(3);
    world_.Step();
    Drag(kMiddle, kMiddle + Vec2(50.0f, 0.0f), 0);
    EXPECT_GT(std::abs(Root().x), 0.01f);
}

TEST_F(NavigationControlTest, HidingTheButtonsForIroningShowsTheLightOnlyWhenItIsOffered) {
    // The light button depends on two things: the controls are shown and the light is offered.
    // ShowUI must not bring it back while it is locked, and unlocking it while the controls are
    // shown reveals it at once.
    nav_->SetLightButtonUnlocked(false);
    EXPECT_FALSE(lightBtn_->gameObject().activeSelf());
    nav_->HideUI();
    for (GameObject* control : {materialButtons_, deleteAllPanel_, undoBtns_, &deleteBtn_->gameObject(),
                                &backBtn_->gameObject(), &zoomBtn_->gameObject()}) {
        EXPECT_FALSE(control->activeSelf()) << control->name();
    }
    EXPECT_TRUE(ironBtn_->gameObject().activeSelf()) << "the iron button stays";
    nav_->ShowUI();
    EXPECT_TRUE(zoomBtn_->gameObject().activeSelf());
    EXPECT_FALSE(lightBtn_->gameObject().activeSelf());
    nav_->SetLightButtonUnlocked(true);
    EXPECT_TRUE(lightBtn_->gameObject().activeSelf());
    nav_->SetUIVisible(false);
    EXPECT_FALSE(lightBtn_->gameObject().activeSelf());
    nav_->SetUIVisible(true);
    EXPECT_TRUE(lightBtn_->gameObject().activeSelf());
}

// A notched screen: the layout is made at start for the orientation the device is held in.
class NotchedNavigationTest : public test::NavigationFixture {
protected:
    void OpenIn(ScreenOrientation orientation) {
        // Notch and orientation are set ahead of OpenBuilder, because the layout is made when the
        // builder starts.
        PublicStaticVars::hasNotch = true;
        Screen::SetOrientation(orientation);
        OpenBuilder();
    }
};

struct NotchLayoutCase {
    const char* name;
    ScreenOrientation orientation;
    // Offsets from the scene defaults. The column offset is shared by the zoom, light, delete,
    // delete-all and undo controls.
    Vec3 slider, palette, column;
};

class NotchLayoutTest : public NotchedNavigationTest, public ::testing::WithParamInterface<NotchLayoutCase> {};

TEST_P(NotchLayoutTest, TheControlsStayAwayFromTheNotch) {
    const NotchLayoutCase& c = GetParam();
    OpenIn(c.orientation);
    EXPECT_EQ(Rest(BuilderControl::zoomSlider), Default(BuilderControl::zoomSlider) + c.slider);
    EXPECT_EQ(Rest(BuilderControl::materialButtons), Default(BuilderControl::materialButtons) + c.palette);
    EXPECT_EQ(Rest(BuilderControl::zoomBtn), Default(BuilderControl::zoomBtn) + c.column);
    EXPECT_EQ(Rest(BuilderControl::lightBtn), Default(BuilderControl::lightBtn) + c.column);
    EXPECT_EQ(Rest(BuilderControl::deleteBtn), Default(BuilderControl::deleteBtn) + c.column);
    EXPECT_EQ(Rest(BuilderControl::deleteAllBtn), Default(BuilderControl::deleteAllBtn) + c.column);
    EXPECT_EQ(Rest(BuilderControl::undoBtns), Default(BuilderControl::undoBtns) + c.column) << "beside the column";
    // The back and iron buttons get the same inset in each orientation, portrait included, so it
    // is not part of the case.
    EXPECT_EQ(Rest(BuilderControl::backBtn), Default(BuilderControl::backBtn) + Vec3(20, -20, 0));
    EXPECT_EQ(Rest(BuilderControl::ironingBtn), Default(BuilderControl::ironingBtn) + Vec3(20, 20, 0));
    EXPECT_EQ(Rest(BuilderControl::exitNavBtn), Default(BuilderControl::exitNavBtn));
    Settle();
    EXPECT_EQ(Pos(zoomBtn_), Rest(BuilderControl::zoomBtn)) << "the controls move to their places";
    EXPECT_EQ(Pos(backBtn_), Rest(BuilderControl::backBtn));
    EXPECT_EQ(Pos(materialButtons_), Rest(BuilderControl::materialButtons));
    // The slider may have to go farther than 160: in LandscapeLeft its rest place lies 70 farther
    // in, and it must still end up out of sight.
    EXPECT_LE(Pos(slider_).x, Rest(BuilderControl::zoomSlider).x - 160.0f) << "hidden, off the screen";
    EXPECT_LE(RightEdge(slider_), 0.0f);
    EXPECT_FALSE(beads_->ready()) << "a layout made while the board lands leaves bead input off";
}

// Other orientations keep the scene's places (the builder is meant for landscape).
INSTANTIATE_TEST_SUITE_P(
    Orientations, NotchLayoutTest,
    ::testing::Values(NotchLayoutCase{"LandscapeLeft", ScreenOrientation::LandscapeLeft, {70, 0, 0}, {0, 0, 0}, {70, 0, 0}},
                      NotchLayoutCase{"LandscapeRight", ScreenOrientation::LandscapeRight, {20, 0, 0}, {-70, 0, 0}, {20, 0, 0}},
                      NotchLayoutCase{"Portrait", ScreenOrientation::Portrait, {0, 0, 0}, {0, 0, 0}, {0, 0, 0}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(NotchedNavigationTest, TurningTheScreenKeepsNavigationModeAndMovesTheControlsToTheOtherSide) {
    OpenIn(ScreenOrientation::LandscapeLeft);
    Land();
    EnterNavigation();
    Screen::SetOrientation(ScreenOrientation::LandscapeRight);
    // The new orientation is picked up during a frame and starts new slides, which Settle waits
    // out.
    world_.Step();
    Settle();
    EXPECT_TRUE(nav_->navMode);
    EXPECT_FALSE(beads_->ready());
    EXPECT_EQ(nav_->curScreenOrientation, ScreenOrientation::LandscapeRight);
    // Navigation's slide is applied to the new rest place: 20 - 200 = -180 from the default here,
    // and -70 + 170 = 100 for the palette.
    EXPECT_EQ(Pos(zoomBtn_), Default(BuilderControl::zoomBtn) + Vec3(20, 0, 0) + Vec3(-200, 0, 0));
    EXPECT_EQ(Pos(slider_), Default(BuilderControl::zoomSlider) + Vec3(20, 0, 0));
    EXPECT_EQ(Pos(materialButtons_), Default(BuilderControl::materialButtons) + Vec3(-70 + 170, 0, 0));

    Tap(*exitBtn_);
    Settle();
    EXPECT_TRUE(beads_->ready());
    EXPECT_EQ(Pos(zoomBtn_), Default(BuilderControl::zoomBtn) + Vec3(20, 0, 0));
}

TEST_F(NotchedNavigationTest, TurningTheScreenWhileTheBoardLandsLeavesBeadInputOff) {
    OpenIn(ScreenOrientation::LandscapeLeft);
    Screen::SetOrientation(ScreenOrientation::LandscapeRight);
    // The new layout moves the controls but must not turn bead input on ahead of the landing.
    world_.Step();
    Settle();
    EXPECT_FALSE(beads_->ready());
    EXPECT_EQ(Pos(zoomBtn_), Default(BuilderControl::zoomBtn) + Vec3(20, 0, 0));
}


// Navigation places no bead, even with a finger dragged over the board.
TEST_F(NavigationControlTest, TheBoardZoomsAndPansOnceItHasLandedAndNavigatingPlacesNoBead) {
    Land();
    const float startZ = camera_->transform().localPosition().z;
    EnterNavigation();
    ASSERT_TRUE(nav_->navMode);
    SlideTo(0.8f);
    ASSERT_NEAR(slider_->value(), 0.8f, 1e-3f);
    // Starts over the board, unlike the drags from kMiddle, because here a finger could place
    // beads if bead input were still on.
    const Vec2 boardMiddle(camera_->WorldToScreenPoint(kBoardCentre));
    Drag(boardMiddle, boardMiddle + Vec2(50.0f, 30.0f));
    const Vec3 panned = Root();
    ASSERT_GT(glm::length(panned), 0.02f);
    EXPECT_EQ(beads_->curPearl, 0) << "navigating places no bead";
    SlideTo(0.0f);
    EXPECT_NEAR(glm::length(Root()), 0.0f, 1e-6f);
    EXPECT_FLOAT_EQ(camera_->transform().localPosition().z, startZ);

    Tap(*exitBtn_);
    EXPECT_TRUE(beads_->ready());
}

TEST_F(NavigationControlTest, TheDeleteAllPanelClosesOnAModeChangeAColourAndNavigationMode) {
    Land();
    // A failed ASSERT_TRUE leaves just this lambda, so the test reports a panel that did not open
    // and goes on.
    const auto open = [&] {
        Tap(*deleteAll_);
        Settle();
        ASSERT_TRUE(deleteAll_->isExtended);
    };
    // Checks the flag and the confirmation button separately, since the panel could count as
    // closed while the button still shows.
    const auto closesSoon = [&](const char* what) {
        Settle();
        EXPECT_FALSE(deleteAll_->isExtended) << what;
        EXPECT_FALSE(deleteAll_->validationBtn->activeSelf()) << what;
    };
    open();
    Tap(*deleteBtn_);
    ASSERT_EQ(beads_->selectedInputType, InputTypes::delete_);
    closesSoon("delete mode");
    open();
    // Colour 1, because colour 0 is already selected once the board has landed and tapping it
    // would be no new choice.
    TapAt(Vec2(ManageColours::Instance()->btnList.at(1)->transform().position()));
    ASSERT_EQ(beads_->curMaterial, 1);
    closesSoon("a colour");
    open();
    // Comes last, because navigation mode moves aside the controls that the earlier steps tap.
    Tap(*zoomBtn_);
    closesSoon("navigation mode");
}

}  // namespace
}  // namespace kivo
