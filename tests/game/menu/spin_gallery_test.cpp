/*
 * Drives the menu's spinning rings, the gallery sphere and the sliding button panel with injected
 * touches, and reads back angular velocities, taps and panel positions. The fixture first brings
 * the scene into the menu or gallery view, waiting until the switch is over and input is unlocked.
 * Tests then drag, hold or tap at screen points and step the world so that the touches and the
 * physics take effect. A tap shows in the static board or island name, or in the selection,
 * together with inputLock, which is why some tests clear those values first.
 */
#include "game/menu/spin_gallery.h"

#include <cmath>
#include <string>

#include <gtest/gtest.h>

#include "engine/math/rotation.h"
#include "game/progress/game_state.h"
#include "tests/game/menu/menu_fixture.h"

namespace kivo::test {
namespace {

// Empty places on the screen, below the ring of boards in the menu view and the planet in the
// gallery view: no board, island, piece or drag area.
constexpr Vec2 kSky{40.0f, 40.0f};
constexpr Vec2 kLowSky{440.0f, 100.0f};

class SpinGalleryTest : public MenuFixture {
protected:
    void EnterMenuView() {
        EnterMenu();
        // Input is locked during the switch between views, so a touch sent earlier would be
        // ignored. The extra 0.1 s carries the clock past the end of the switch.
        StepSeconds(MainMenuController::kSwitchSeconds + 0.1);
        ASSERT_FALSE(spin_->inputLock);
    }
    void EnterGalleryView() {
        EnterMenuView();
        // The gallery is reached from the menu view, so two full switches pass before a test's
        // first touch.
        menu_->EnableGallery(true);
        StepSeconds(MainMenuController::kSwitchSeconds + 0.1);
        ASSERT_FALSE(spin_->inputLock);
        ASSERT_TRUE(spin_->galleryMode);
    }
    // The drag threshold in pixels at the canvas's scale factor.
    float ThresholdPixels() const { return std::sqrt(SpinGallery::kDragThreshold * canvas_->scaleFactor()); }
    // Holds a finger still for the seconds.
    void Hold(Vec2 point, double seconds) {
        input().InjectTouchDown(0, point);
        // This step lets the press be seen as a new touch before the waiting time starts. The
        // finger stays down afterwards, so the caller has to call Release.
        world_.Step();
        world_.StepSeconds(seconds);
    }
    void Release(Vec2 point) {
        input().InjectTouchUp(0, point);
        world_.Step();
    }
};

TEST_F(SpinGalleryTest, StartResetsTheRainbowCapsTheBodiesAndSlidesThePanelOut) {
    OpenMenu();
    const Vec3 laidOut = PanelLaidOut();

    EXPECT_EQ(rainbow_->transform().localRotation(), Quat(1.0f, 0.0f, 0.0f, 0.0f));
    EXPECT_EQ(rainbow_->maxAngularVelocity, 2.5f);
    EXPECT_EQ(sphere_->maxAngularVelocity, 3.5f);
    EXPECT_EQ(islands_->maxAngularVelocity, 2.5f);
    EXPECT_TRUE(Near(spin_->defaultInputContainer, laidOut));
    EXPECT_TRUE(Near(spin_->inputContainerOpen, laidOut));
    // The closed place is 100 canvas units to the left, turned into pixels by the scale factor: at
    // a factor of 2 that is 200 pixels.
    EXPECT_TRUE(Near(spin_->inputContainerClosed, laidOut - Vec3(100.0f * canvas_->scaleFactor(), 0.0f, 0.0f)));
    EXPECT_TRUE(Near(PanelPosition(), spin_->inputContainerClosed));
    EXPECT_FALSE(Shown(spin_->toggleLightBtn)) << "no fluorescent pattern completed";
}

TEST_F(SpinGalleryTest, TheLightSwitchShowsOnceAFluorescentPatternIsCompleted) {
    auto pattern = std::make_shared<SelectablePatternState>();
    pattern->completed = true;
    auto pack = std::make_shared<ContentContainerState>();
    pack->selectablePatternStates.emplace({pattern});
    auto island = std::make_shared<IslandState>();
    island->contentContainerStates.Add("Pack", pack);
    // The progress has to be in place before OpenMenu, since the switch's visibility is settled
    // when the menu starts. The pack's name is free; the island's key and the completed flag are
    // what this test supplies.
    GameState::Instance().islandStates.Add("Fluorescent", island);
    OpenMenu();
    EXPECT_TRUE(Shown(spin_->toggleLightBtn));
}

struct MenuDragCase {
    // The first three members describe the drag, the last two which ring must be turning after it.
    const char* name;
    bool fromIslands;
    bool allowIslandRotation;
    bool rainbowTurns;
    bool islandsTurn;
};

class SpinGalleryMenuDragTest : public SpinGalleryTest, public ::testing::WithParamInterface<MenuDragCase> {};

// A horizontal drag to the right turns the ring it started on towards +y.
TEST_P(SpinGalleryMenuDragTest, AMenuDragTurnsTheRingItStartedOn) {
    EnterMenuView();
    spin_->allowIslandRotation = GetParam().allowIslandRotation;
    const Vec2 start = GetParam().fromIslands ? ScreenPointOf("IslandsDragArea") : kLowSky;
    Drag(start, {12.0f, 0.0f}, 10);

    // Comparing the sign with a bool covers both outcomes in one line: a ring that must not turn
    // has to fail the "> 0" test.
    EXPECT_EQ(rainbow_->angularVelocity.y > 0.0f, GetParam().rainbowTurns);
    EXPECT_EQ(islands_->angularVelocity.y > 0.0f, GetParam().islandsTurn);
    EXPECT_EQ(rainbow_->angularVelocity.x, 0.0f) << "no vertical turn in the menu";
    EXPECT_EQ(audio_->swipeBoards->isPlaying(), GetParam().rainbowTurns);
    EXPECT_FALSE(spin_->inputLock) << "a drag is no tap";
}

// A drag on locked islands turns neither ring: it is not passed on to the rainbow.
INSTANTIATE_TEST_SUITE_P(Drags, SpinGalleryMenuDragTest,
                         ::testing::Values(MenuDragCase{"FromTheSky", false, false, true, false},
                                           MenuDragCase{"FromTheIslandsLocked", true, false, false, false},
                                           MenuDragCase{"FromTheIslandsAllowed", true, true, false, true}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(SpinGalleryTest, TheSwipeSoundEndsWhenTheSpinningRingIsHiddenByTheGalleryView) {
    EnterMenuView();
    // The spin is set directly, without a touch, which shows that the sound follows the ring's
    // speed and not the finger.
    rainbow_->angularVelocity = Vec3(0.0f, 2.0f, 0.0f);
    world_.Step();
    ASSERT_TRUE(audio_->swipeBoards->isPlaying());
    menu_->EnableGallery(true);
    // The ring is hidden while it may still have speed left, so the sound must not depend on the
    // ring coming to rest in view.
    StepSeconds(MainMenuController::kSwitchSeconds + 2.0);
    EXPECT_FALSE(Shown(&rainbow_->gameObject()));
    EXPECT_FALSE(audio_->swipeBoards->isPlaying());
}

TEST_F(SpinGalleryTest, AGalleryDragSpinsTheSphereAboutTheUpAndRightAxes) {
    EnterGalleryView();
    Drag(kLowSky, {10.0f, 6.0f}, 10);
    // The sign is the reverse of the menu's: the same drag to the right gives a ring positive y
    // and the sphere negative y.
    EXPECT_LT(sphere_->angularVelocity.y, 0.0f) << "right turns the front to the right";
    EXPECT_GT(sphere_->angularVelocity.x, 0.0f) << "up turns the front upwards";
    EXPECT_EQ(rainbow_->angularVelocity, Vec3(0.0f));
}

TEST_F(SpinGalleryTest, ATouchThatMovesLessThanTheThresholdSpinsAndStillTaps) {
    EnterMenuView();
    const Vec2 board = ScreenPointOf("stjerne");
    // Two moves of 0.45 thresholds make 0.9 of one, just short of a drag. Starting one step to the
    // left puts the finger on the board's point after the first move and one step past it after
    // the second.
    const float step = ThresholdPixels() * 0.45f;
    Drag(board - Vec2(step, 0.0f), {step, 0.0f}, 2);
    EXPECT_GT(rainbow_->angularVelocity.y, 0.0f);
    EXPECT_EQ(PublicStaticVars::pegBoardName, "stjerne.svg");
    EXPECT_TRUE(spin_->inputLock);
}

TEST_F(SpinGalleryTest, ATouchThatMovesBeyondTheThresholdIsNoTap) {
    EnterMenuView();
    // Cleared so that an empty name at the end proves that no board was tapped.
    PublicStaticVars::pegBoardName = "";
    const Vec2 board = ScreenPointOf("stjerne");
    // Two moves of 0.55 make 1.1 thresholds. Each move alone stays below the limit, so the
    // distance has to be added up over the touch.
    const float step = ThresholdPixels() * 0.55f;
    Drag(board - Vec2(step, 0.0f), {step, 0.0f}, 2);
    EXPECT_EQ(PublicStaticVars::pegBoardName, "");
    EXPECT_FALSE(spin_->inputLock);
}

// Measured from where the last touch was, its first move would jerk the ring round.
TEST_F(SpinGalleryTest, ATouchThatBeganUnderTheLockNeitherSpinsNorTaps) {
    EnterMenuView();
    const Vec2 board = ScreenPointOf("stjerne");
    spin_->inputLock = true;
    // The finger goes down 300 pixels beside the board while locked, then moves onto it and lifts
    // there unlocked. Taking up the touch halfway would show as a spin from the 300-pixel jump or
    // as a tap on the board.
    input().InjectTouchDown(0, board + Vec2(300.0f, 0.0f));
    world_.Step();
    spin_->inputLock = false;
    input().InjectTouchMove(0, board);
    world_.Step();
    Release(board);
    EXPECT_EQ(rainbow_->angularVelocity, Vec3(0.0f));
    EXPECT_FALSE(spin_->inputLock) << "no tap on the board";
}

TEST_F(SpinGalleryTest, AFingerHeldStillStopsTheSphereWithinAThirdOfASecond) {
    EnterGalleryView();
    // Starts at the sphere's top speed, the hardest case for the brake. The check after 0.3 s is
    // for exactly zero, not for nearly stopped.
    sphere_->angularVelocity = Vec3(0.0f, SpinGallery::kSphereMaxAngularVelocity, 0.0f);
    Hold(kSky, 0.3);
    EXPECT_EQ(sphere_->angularVelocity, Vec3(0.0f));
    Release(kSky);
}

TEST_F(SpinGalleryTest, AFingerHeldStillInTheMenuStopsBothRings) {
    EnterMenuView();
    rainbow_->angularVelocity = Vec3(0.0f, 2.5f, 0.0f);
    // The rings turn in opposite directions at different speeds, so the brake has to work for both
    // signs.
    islands_->angularVelocity = Vec3(0.0f, -0.5f, 0.0f);
    Hold(kSky, 0.3);
    EXPECT_EQ(rainbow_->angularVelocity, Vec3(0.0f));
    EXPECT_EQ(islands_->angularVelocity, Vec3(0.0f));
    Release(kSky);
}

TEST_F(SpinGalleryTest, AFingerHeldAfterADragDoesNotBrake) {
    EnterMenuView();
    const Vec2 start = kLowSky;
    input().InjectTouchDown(0, start);
    world_.Step();
    for (int i = 1; i <= 10; ++i) {
        // Each position is counted from the start, so the finger ends 120 pixels to the right,
        // where it is later released without a further move.
        input().InjectTouchMove(0, start + Vec2(12.0f * i, 0.0f));
        world_.Step();
    }
    const float spinning = rainbow_->angularVelocity.y;
    const int frames = 18;  // 0.3 s
    world_.StepFrames(frames);
    // Damping divides the speed by 1 + step * drag in each physics step, and the power assumes one
    // such step per frame. With a step of 1/60 s and a drag of 1, 18 frames would leave about 0.74
    // of the speed; a braking finger would leave far less.
    const float damped = spinning * std::pow(1.0f / (1.0f + static_cast<float>(world_.fixedStep()) * rainbow_->angularDrag),
                                             static_cast<float>(frames));
    EXPECT_NEAR(rainbow_->angularVelocity.y, damped, 0.02f * spinning) << "only the body's own damping";
    Release(start + Vec2(120.0f, 0.0f));
}

struct SpringCase {
    const char* name;
    float degrees;
    // The direction in which the spring must drive the ring: negative past the upper limit,
    // positive past the lower.
    float pushSign;
};

class SpinGallerySpringTest : public SpinGalleryTest, public ::testing::WithParamInterface<SpringCase> {};

// Even behind the loading screen, with input locked.
TEST_P(SpinGallerySpringTest, TheIslandRingSpringsBackWhenTurnedTooFar) {
    OpenMenu();
    // The limits apply to the quaternion's y, not to degrees. For a turn about the y axis that is
    // the sine of half the angle, so 30° gives sin 15°.
    islandsGroup_->transform().SetRotation(AngleAxis(GetParam().degrees, Vec3(0.0f, 1.0f, 0.0f)));
    // The ring starts out moving further beyond its limit, so the spring must first reverse it. At
    // 30° the push is -1 and the starting speed +1.
    islands_->angularVelocity = Vec3(0.0f, -GetParam().pushSign, 0.0f);
    world_.Step();
    world_.Step();
    // signbit is true for a negative speed, so this asks for the push's direction after two steps,
    // whatever its strength.
    EXPECT_EQ(std::signbit(islands_->angularVelocity.y), GetParam().pushSign < 0.0f);
    StepSeconds(10.0);
    const float y = islands_->rotation().y;
    EXPECT_LE(y, SpinGallery::kIslandsUpperLimit + 1e-3f);
    EXPECT_GE(y, SpinGallery::kIslandsLowerLimit - 1e-3f);
}

// 30° gives a quaternion y of 0.259, −65° one of −0.537.
INSTANTIATE_TEST_SUITE_P(Limits, SpinGallerySpringTest,
                         ::testing::Values(SpringCase{"PastTheUpperLimit", 30.0f, -1.0f},
                                           SpringCase{"PastTheLowerLimit", -65.0f, 1.0f}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(SpinGalleryTest, TapsOnABoardAndAnIslandNavigateAndLock) {
    EnterMenuView();
    Tap(ScreenPointOf("stjerne"));
    EXPECT_EQ(PublicStaticVars::pegBoardName, "stjerne.svg");
    EXPECT_TRUE(spin_->inputLock);

    // The first tap left the lock on, and it has to be opened by hand or the second tap would be
    // ignored.
    spin_->inputLock = false;
    Tap(ScreenPointOf("Circus"));
    EXPECT_EQ(PublicStaticVars::island, "Circus");
    EXPECT_TRUE(spin_->inputLock);
}

TEST_F(SpinGalleryTest, ATapOnAPieceInspectsItAndSlidesThePanelIn) {
    // The pieces are written before the menu opens, so that the gallery has them to show.
    WritePieces(3);
    EnterGalleryView();
    GameObject* piece = FirstPiece();
    ASSERT_NE(piece, nullptr);
    Tap(PictureOf(*piece));
    EXPECT_EQ(selection_->curSelection.Get(), piece);
    EXPECT_TRUE(spin_->inputContainerState);
    EXPECT_TRUE(spin_->inputLock);
}

// The planet alone: the sample pieces are far larger than a board's and would cover it.
TEST_F(SpinGalleryTest, ATapOnThePlanetDoesNothing) {
    EnterGalleryView();
    Tap(ScreenPoint(planet_->position()));
    EXPECT_EQ(selection_->curSelection, nullptr);
    EXPECT_FALSE(spin_->inputContainerState);
    EXPECT_FALSE(spin_->inputLock);
}

TEST_F(SpinGalleryTest, ThePanelsButtonsWorkOnlyOnceItHasSlidIn) {
    EnterMenuView();
    spin_->ToggleInputContainer(true);
    EXPECT_FALSE(photoButton_->interactable);
    // Checks 0.05 s before the slide ends and, after the next 0.1 s, 0.05 s after it. The buttons
    // must switch on between the two.
    StepSeconds(SpinGallery::kSlideInSeconds - 0.05);
    EXPECT_FALSE(photoButton_->interactable);
    StepSeconds(0.1);
    EXPECT_TRUE(photoButton_->interactable);
    EXPECT_TRUE(Near(PanelPosition(), spin_->inputContainerOpen));

    // Out again before it is in: the buttons stay off.
    spin_->ToggleInputContainer(true);
    StepSeconds(0.0);
    spin_->ToggleInputContainer(false);
    StepSeconds(1.5);
    EXPECT_FALSE(photoButton_->interactable);
    EXPECT_FALSE(deleteButton_->interactable);
    EXPECT_TRUE(Near(PanelPosition(), spin_->inputContainerClosed));
}

TEST_F(SpinGalleryTest, OnANotchedDeviceAnOpenPanelFollowsTheLandscapeTurn) {
    PublicStaticVars::hasNotch = true;
    // The notch and the orientation are set before the menu starts, because the panel's places are
    // worked out from them there.
    Screen::SetOrientation(ScreenOrientation::LandscapeLeft);
    EnterMenuView();
    const Vec3 laidOut = PanelLaidOut();
    const float slide = 100.0f * canvas_->scaleFactor();
    // With the device turned left the open place moves right by the notch offset, while the closed
    // place does not. The panel therefore travels the slide plus the offset.
    EXPECT_TRUE(Near(spin_->inputContainerOpen, laidOut + Vec3(PublicStaticVars::notchOffset, 0.0f, 0.0f)));
    EXPECT_TRUE(Near(spin_->inputContainerClosed, Vec3(laidOut.x - slide, laidOut.y, laidOut.z)));

    spin_->ToggleInputContainer(true);
    StepSeconds(1.1);
    // No toggle follows the turn: the open panel has to move to its new place, now without the
    // offset, by itself.
    Screen::SetOrientation(ScreenOrientation::LandscapeRight);
    StepSeconds(1.1);
    EXPECT_TRUE(Near(spin_->inputContainerOpen, laidOut));
    EXPECT_TRUE(Near(PanelPosition(), spin_->inputContainerOpen));
    EXPECT_EQ(spin_->curScreenOrientation, ScreenOrientation::LandscapeRight);
}

}  // namespace
}  // namespace kivo::test
