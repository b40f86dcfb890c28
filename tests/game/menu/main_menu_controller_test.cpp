/*
 * Drives the built menu scene frame by frame and checks which view it shows, whether input is
 * locked and how lights, sounds, buttons and rings stand at chosen moments. Piece files, the
 * returning flag and a grayscale pattern are put in place before the scene opens, because its
 * first frame already picks the view from that flag. Raising the loading signal then starts the
 * entry, and calls to EnableGallery, button clicks or the back key switch views from there. Times
 * count from a mark taken at the start of a move, and pairs of checks just before and after a
 * moment pin it down.
 */
#include "game/menu/main_menu_controller.h"

#include <gtest/gtest.h>

#include "engine/device/application.h"
#include "engine/math/rotation.h"
#include "game/finishing/pearl_properties.h"
#include "game/progress/game_state.h"
#include "tests/game/menu/menu_fixture.h"

namespace kivo::test {
namespace {

class MainMenuControllerTest : public MenuFixture {
protected:
    // The menu view, live: the zoom-in has run out and input is back.
    void EnterMenuView() {
        EnterMenu();
        // The switch frees input at its end, but the button that appears then still has to grow to
        // full scale; the extra 0.6 s covers that.
        StepSeconds(MainMenuController::kSwitchSeconds + 0.6);
    }
    // The gallery view, live.
    void EnterGalleryView() {
        EnterMenuView();
        menu_->EnableGallery(true);
        StepSeconds(MainMenuController::kSwitchSeconds + 0.6);
    }
    // A free board or a grayscale pattern was just ironed.
    void ReturnFromIroning() {
        // This has to come before EnterMenu: the scene's first frame reads the flag and sets up
        // the gallery view before loading is complete.
        PublicStaticVars::returningFromBuilder = true;
        EnterMenu();
    }
    // Builds the smallest tree that a save can hold, one island with one pack with one pattern.
    // The returned pointer is the same object the game state holds, so completing it through the
    // static reference also changes what gets saved.
    std::shared_ptr<SelectablePatternState> RegisterGrayscalePattern() {
        auto pattern = std::make_shared<SelectablePatternState>();
        pattern->unlocked = true;
        pattern->spritePath = "Grayscale_1";
        auto pack = std::make_shared<ContentContainerState>();
        pack->selectablePatternStates.emplace({pattern});
        auto island = std::make_shared<IslandState>();
        island->contentContainerStates.Add("Pack", pack);
        GameState::Instance().islandStates.Add("Circus", island);
        return pattern;
    }
    // Whether the stored record has the pattern completed.
    static bool StoredCompleted() {
        // Reads the record back instead of asking GameState::Instance(), so a pattern completed
        // only in memory does not count. A missing island, pack or pattern list gives false rather
        // than a crash.
        GameState stored = GameStateManager::Load();
        const std::shared_ptr<IslandState>* island = stored.islandStates.Find("Circus");
        if (island == nullptr) return false;
        const std::shared_ptr<ContentContainerState>* pack = (*island)->contentContainerStates.Find("Pack");
        return pack != nullptr && (*pack)->selectablePatternStates && (*pack)->selectablePatternStates->front()->completed;
    }
    FXManager& Effects() const { return *FindObjectOfType<FXManager>(); }
};

TEST_F(MainMenuControllerTest, BehindTheLoadingScreenTheMenuViewWaitsLockedWithoutBoardsAndRays) {
    WritePieces(1);
    Open(kMainMenuScene);
    // The scene builds the rays hidden: shown, they show that the menu view hides them itself.
    godRays_->SetActive(true);
    // One frame runs every Start. LoadingComplete is not raised, so what follows is the state in
    // which the view waits.
    world_.Step();

    EXPECT_EQ(CameraState(), "CamMenuStart");
    EXPECT_TRUE(spin_->inputLock);
    EXPECT_FALSE(Shown(menu_->openGalleryBtn));
    EXPECT_FALSE(Shown(menu_->closeGalleryBtn));
    EXPECT_FALSE(Shown(menu_->pearlsNavigation));
    EXPECT_FALSE(Shown(menu_->rotatorWithBoards));
    EXPECT_FALSE(spin_->galleryMode);
    EXPECT_FALSE(galleryParent_->gameObject().activeSelf());
    EXPECT_EQ(menuLight_->intensity, 1.0f);
    EXPECT_EQ(galleryLight_->intensity, 0.0f);
    EXPECT_TRUE(Shown(godRays_));
    // The rays outlive the first frame and go only after their delay; 0.02 s on top lets the frame
    // in which it runs out pass.
    StepSeconds(MainMenuController::kGodRaysHideSeconds + 0.02);
    EXPECT_FALSE(Shown(godRays_));
}

TEST_F(MainMenuControllerTest, AfterANormalLoadTheCameraZoomsInAndTheMenuComesToLifeOnTime) {
    WritePieces(2);
    sceneLoader_->LoadMainMenuAndStartMenuMusic();
    // The returned time is the mark for all the moments below, so the length of the loading itself
    // does not matter.
    const double entry = StepUntilOverlayGone();
    EXPECT_EQ(CameraState(), "CamMenuZoomIn");
    EXPECT_TRUE(audio_->pSExit->isPlaying());
    EXPECT_TRUE(spin_->inputLock);

    // The checks at 1.05 s and 1.12 s enclose the moment the boards appear, well before input
    // comes back.
    StepTo(entry, 1.05);
    EXPECT_FALSE(Shown(menu_->rotatorWithBoards));
    StepTo(entry, 1.12);
    EXPECT_TRUE(Shown(menu_->rotatorWithBoards));
    EXPECT_TRUE(Shown(godRays_));

    // Lock and gallery button change together between 1.95 s and 2.02 s, at the end of the
    // zoom-in. The button then grows, and has its full scale by 2.6 s.
    StepTo(entry, 1.95);
    EXPECT_TRUE(spin_->inputLock);
    EXPECT_FALSE(Shown(menu_->openGalleryBtn));
    StepTo(entry, 2.02);
    EXPECT_FALSE(spin_->inputLock);
    EXPECT_TRUE(Shown(menu_->openGalleryBtn));
    StepTo(entry, 2.6);
    EXPECT_EQ(openGallery_->transform().localScale(), Vec3(1.0f));
    EXPECT_FALSE(PublicStaticVars::returningFromBuilder);
}

// The menu view is the root whether or not the gallery has pieces: the key never closes a
// gallery that is not open.
TEST_F(MainMenuControllerTest, WithAnEmptyGalleryTheOpenButtonNeverShowsAndTheBackKeyStillQuits) {
    // No pieces are written here, so even after the whole zoom-in the gallery button has to stay
    // hidden.
    EnterMenuView();
    EXPECT_FALSE(Shown(menu_->openGalleryBtn));
    // Taken before the key press, so that the comparison afterwards shows that no camera move was
    // started.
    const std::string camera = CameraState();

    PressBack();
    EXPECT_TRUE(log_.Contains("app quit"));
    EXPECT_TRUE(Application::isQuitRequested());
    EXPECT_EQ(CameraState(), camera) << "no close-gallery action";
}

// After ironing the scene opens in the gallery view and presents the newest piece.
TEST_F(MainMenuControllerTest, ReturningFromIroningPresentsTheNewPieceInTheGalleryView) {
    const std::vector<std::string> paths = WritePieces(3);
    PublicStaticVars::returningFromBuilder = true;
    // Loading is not yet complete, and still the gallery view stands finished: the lights are at
    // their end values without a cross-fade.
    OpenMenu();
    EXPECT_EQ(CameraState(), "CamGallery");
    EXPECT_FALSE(Shown(menu_->openGalleryBtn));
    EXPECT_TRUE(Shown(menu_->closeGalleryBtn));
    EXPECT_TRUE(spin_->galleryMode);
    EXPECT_FALSE(Shown(menu_->rotatorWithBoards));
    EXPECT_TRUE(galleryParent_->gameObject().activeSelf());
    EXPECT_EQ(menuLight_->intensity, 0.0f);
    EXPECT_EQ(galleryLight_->intensity, 1.0f);

    CompleteLoading();
    const double entry = world_.time();
    // No frame has run since the signal was raised, so the piece is selected, input locked and the
    // effect started within the raise itself.
    ASSERT_NE(selection_->curSelection, nullptr);
    EXPECT_EQ(selection_->curSelection->GetComponent<PearlProperties>()->GetFilePath(), paths.back());
    EXPECT_TRUE(spin_->inputLock);
    EXPECT_TRUE(spin_->inputContainerState);
    // The entry uses the flag up; left set, it would send the next load to the gallery view as
    // well.
    EXPECT_FALSE(PublicStaticVars::returningFromBuilder);
    EXPECT_TRUE(Effects().secret->isPlaying());
    EXPECT_TRUE(Near(Effects().secret->transform().position(), TargetPlace()));

    StepTo(entry, PearlSelection::kFlightSeconds + 0.02);
    EXPECT_TRUE(Near(selection_->curSelection->transform().position(), TargetPlace()));
    EXPECT_TRUE(Near(PanelPosition(), spin_->inputContainerOpen));
    // Three more seconds, longer than a view switch, show that this lock does not run out by
    // itself.
    StepSeconds(3.0);
    EXPECT_TRUE(spin_->inputLock) << "locked until the inspection is closed";
}

TEST_F(MainMenuControllerTest, AGrayscalePatternFromAnIslandIsCompletedAndSavedOnceOnTheEntry) {
    WritePieces(1);
    const std::shared_ptr<SelectablePatternState> pattern = RegisterGrayscalePattern();
    PublicStaticVars::grayScalePatternFromIsland = pattern;
    PublicStaticVars::returningFromBuilder = true;
    OpenMenu();
    EXPECT_FALSE(pattern->completed) << "not before the loading screen has gone";
    // Also makes sure that no record exists yet, so the one found below must come from the entry.
    EXPECT_FALSE(GameStateManager::HasGameState());

    CompleteLoading();
    EXPECT_TRUE(pattern->completed);
    EXPECT_EQ(PublicStaticVars::grayScalePatternFromIsland, nullptr);
    ASSERT_TRUE(GameStateManager::HasGameState());
    EXPECT_TRUE(StoredCompleted());

    // A later load, without ironing, saves nothing again.
    GameStateManager::ClearGameState();
    // The first entry has cleared both the flag and the pattern reference. With the stored record
    // removed beforehand, a second save would show up as a new record.
    CompleteLoading();
    EXPECT_FALSE(GameStateManager::HasGameState());
}

TEST_F(MainMenuControllerTest, AGrayscalePatternIsNotCompletedByANormalLoad) {
    const std::shared_ptr<SelectablePatternState> pattern = RegisterGrayscalePattern();
    PublicStaticVars::grayScalePatternFromIsland = pattern;
    // The pattern is registered and referenced as after ironing, but the returning flag stays
    // false, and the reference alone must not complete it.
    EnterMenu();
    EXPECT_FALSE(pattern->completed);
    EXPECT_FALSE(GameStateManager::HasGameState());
}

// A piece whose file could not be written, or no piece at all: the gallery view opens for
// spinning, with nothing under inspection and input free.
TEST_F(MainMenuControllerTest, ReturningWithoutAPieceOpensTheGalleryViewWithoutAnInspection) {
    const std::shared_ptr<SelectablePatternState> pattern = RegisterGrayscalePattern();
    PublicStaticVars::grayScalePatternFromIsland = pattern;
    // No piece files are written, so the gallery has nothing to select although the flag asks for
    // the gallery view.
    ReturnFromIroning();

    EXPECT_EQ(selection_->curSelection, nullptr);
    EXPECT_FALSE(spin_->inputLock);
    EXPECT_FALSE(spin_->inputContainerState);
    EXPECT_TRUE(spin_->galleryMode);
    EXPECT_TRUE(Shown(menu_->closeGalleryBtn));
    EXPECT_TRUE(pattern->completed) << "the rest of the entry runs";
    EXPECT_FALSE(PublicStaticVars::returningFromBuilder);
    EXPECT_FALSE(Effects().secret->isPlaying());
}

TEST_F(MainMenuControllerTest, OpeningTheGalleryLocksInputForTwoSecondsAndCrossFadesTheLights) {
    WritePieces(2);
    EnterMenuView();
    // The mark is taken before the click, and Invoke calls the handler directly, so no touch
    // frames shift the times below.
    const double start = world_.time();
    openGallery_->onClick.Invoke();
    world_.Step();

    EXPECT_EQ(CameraState(), "CamOpenGallery");
    EXPECT_TRUE(spin_->inputLock);
    EXPECT_TRUE(galleryParent_->gameObject().activeSelf());
    // The button stays on screen for up to half a second after the click; not being interactable,
    // it cannot start the move a second time.
    EXPECT_FALSE(openGallery_->interactable);
    EXPECT_TRUE(audio_->pSEnter->isPlaying());
    ASSERT_NE(audio_->ambience, nullptr);

    StepTo(start, 0.52);
    EXPECT_FALSE(Shown(menu_->openGalleryBtn));
    EXPECT_TRUE(openGallery_->interactable) << "interactable again for its next showing";

    StepTo(start, 1.0);
    // Half way through the switch of about 2 s one light has come down from 1 and the other up
    // from 0, so both are at 0.5. At an even rate that is 0.5 a second, and the tolerance of 0.01
    // allows for 0.02 s.
    EXPECT_NEAR(menuLight_->intensity, 0.5f, 0.01f);
    EXPECT_NEAR(galleryLight_->intensity, 0.5f, 0.01f);
    StepTo(start, 1.95);
    EXPECT_TRUE(spin_->inputLock);
    // The islands stay up for the whole move, and gallery mode and its close button wait for the
    // end, when all of it changes over together.
    EXPECT_TRUE(Shown(menu_->islands));
    EXPECT_FALSE(spin_->galleryMode);
    EXPECT_FALSE(Shown(menu_->closeGalleryBtn));

    StepTo(start, 2.02);
    EXPECT_FALSE(spin_->inputLock);
    // Compared exactly, not nearly: the fade has to land on its end values, whatever the length of
    // its last frame.
    EXPECT_EQ(menuLight_->intensity, 0.0f);
    EXPECT_EQ(galleryLight_->intensity, 1.0f);
    EXPECT_FALSE(menu_->lerpGalleryLight);
    EXPECT_TRUE(spin_->galleryMode);
    EXPECT_FALSE(Shown(menu_->rotatorWithBoards));
    EXPECT_FALSE(Shown(menu_->islands));
    EXPECT_TRUE(Shown(menu_->closeGalleryBtn));
    EXPECT_TRUE(Shown(menu_->pearlsNavigation));
    StepTo(start, 2.6);
    EXPECT_EQ(closeGallery_->transform().localScale(), Vec3(1.0f));
    EXPECT_LT(Angle(planet_->localRotation(), Euler(0.0f, 213.5f, 90.0f)), 0.5f);
}

TEST_F(MainMenuControllerTest, ClosingTheGalleryOverlapsItsAmbienceWithTheMusicAndHidesThePiecesWhenTheButtonReturns) {
    WritePieces(2);
    EnterGalleryView();
    // Kept to compare later: at 1.75 s the audio manager must still hold this very source, not
    // another one started in its place.
    AudioSource* ambience = audio_->ambience.Get();
    ASSERT_NE(ambience, nullptr);
    const double start = world_.time();
    closeGallery_->onClick.Invoke();
    world_.Step();

    EXPECT_EQ(CameraState(), "CamCloseGallery");
    EXPECT_TRUE(spin_->inputLock);
    EXPECT_FALSE(spin_->galleryMode);
    // The reverse of opening: boards and islands come back on the first frame of the move, while
    // opening takes them away on its last.
    EXPECT_TRUE(Shown(menu_->rotatorWithBoards));
    EXPECT_TRUE(Shown(menu_->islands));
    EXPECT_FALSE(Shown(menu_->pearlsNavigation));
    EXPECT_TRUE(audio_->pSExit->isPlaying());

    StepTo(start, 1.75);
    // The menu music is an intro followed by a loop, so either source playing counts.
    EXPECT_TRUE(audio_->bgmMenuIntro->isPlaying() || audio_->bgmMenuLoop->isPlaying());
    EXPECT_EQ(audio_->ambience.Get(), ambience);
    EXPECT_NEAR(ambience->volume(), AudioManager::kAmbienceVolume, 1e-4f) << "still playing in full";
    StepTo(start, 1.9);
    EXPECT_LT(ambience->volume(), AudioManager::kAmbienceVolume) << "fading out after 1.8 s";

    StepTo(start, 1.95);
    // The pieces remain until the camera has finished moving, and go in the same stretch, 1.95 s
    // to 2.02 s, in which input is freed.
    EXPECT_TRUE(galleryParent_->gameObject().activeSelf());
    EXPECT_TRUE(spin_->inputLock);
    StepTo(start, 2.02);
    EXPECT_FALSE(spin_->inputLock);
    EXPECT_TRUE(Shown(menu_->openGalleryBtn));
    EXPECT_FALSE(galleryParent_->gameObject().activeSelf());
    EXPECT_EQ(menuLight_->intensity, 1.0f);
    EXPECT_EQ(galleryLight_->intensity, 0.0f);
}

// The rings come in with the menu view and leave with the camera's move to the gallery.
TEST_F(MainMenuControllerTest, TheProgressRingsComeInWithTheMenuViewAndLeaveForTheGallery) {
    WritePieces(1);
    EnterMenu();
    // Right after the signal the ring is still at its hidden place. The place it must reach was
    // recorded while the scene was built, before the menu moved it.
    EXPECT_TRUE(Near(RingPosition(), RingHidden()));
    StepSeconds(MainMenuController::kSwitchSeconds + 0.6);
    EXPECT_TRUE(Near(RingPosition(), ringLaidOut_));

    menu_->EnableGallery(true);
    // Leaving has to be done 0.1 s after the switch, whereas coming in is given 0.6 s.
    StepSeconds(MainMenuController::kSwitchSeconds + 0.1);
    EXPECT_TRUE(Near(RingPosition(), RingHidden()));

    menu_->EnableGallery(false);
    StepSeconds(MainMenuController::kSwitchSeconds + 0.6);
    EXPECT_TRUE(Near(RingPosition(), ringLaidOut_));
}

// Two cross-fades running against each other would hold both lights half way for good.
TEST_F(MainMenuControllerTest, ASwitchBackDuringTheCrossFadeTakesTheLightsAllTheWayBack) {
    WritePieces(1);
    EnterMenuView();
    menu_->EnableGallery(true);
    StepSeconds(1.0);
    menu_->EnableGallery(false);
    // Counted from the switch back, this is just longer than a full cross-fade, so the second fade
    // has time to finish from the half-way values.
    StepSeconds(2.1);
    EXPECT_EQ(menuLight_->intensity, 1.0f);
    EXPECT_EQ(galleryLight_->intensity, 0.0f);
    // With both flags down no fade is still running, so the intensities above are final and not
    // values caught in passing.
    EXPECT_FALSE(menu_->lerpMenuLight);
    EXPECT_FALSE(menu_->lerpGalleryLight);
}

// The back key while the camera still moves would come to a half-made view.
TEST_F(MainMenuControllerTest, TheBackKeyIsIgnoredWhileTheCameraMoves) {
    WritePieces(1);
    EnterMenuView();
    menu_->EnableGallery(true);
    // Half a second before the move ends. The key must neither close the gallery nor quit; one
    // second later the move has been over for half a second.
    StepSeconds(MainMenuController::kSwitchSeconds - 0.5);
    PressBack();
    EXPECT_EQ(CameraState(), "CamOpenGallery");
    EXPECT_FALSE(Application::isQuitRequested());

    StepSeconds(1.0);
    PressBack();
    EXPECT_EQ(CameraState(), "CamCloseGallery") << "once the move has ended";
}

TEST_F(MainMenuControllerTest, TheBackKeyQuitsFromTheMenuViewAndClosesTheGalleryView) {
    WritePieces(1);
    EnterGalleryView();
    PressBack();
    EXPECT_EQ(CameraState(), "CamCloseGallery");
    // The press that closes the gallery must not reach the quit as well. The second press comes
    // only after the switch, as the key is ignored during it.
    EXPECT_FALSE(Application::isQuitRequested());

    StepSeconds(MainMenuController::kSwitchSeconds + 0.6);
    PressBack();
    EXPECT_TRUE(log_.Contains("app quit"));
    EXPECT_TRUE(Application::isQuitRequested());
}

// Closing the gallery under an inspected piece would leave the piece, the darkening and the
// panel behind in the menu view.
TEST_F(MainMenuControllerTest, TheBackKeyDuringAnInspectionClosesTheInspectionFirst) {
    WritePieces(2);
    ReturnFromIroning();
    StepSeconds(PearlSelection::kFlightSeconds + 0.6);

    PressBack();
    EXPECT_EQ(CameraState(), "CamGallery");
    // CanClose turning false shows that the press went to the inspection, which is now on its way
    // back.
    EXPECT_FALSE(selection_->CanClose());
    PressBack();
    EXPECT_EQ(CameraState(), "CamGallery") << "nothing while the piece flies back";

    // The way back takes about 1.5 s, a wait of 0.5 s and a flight of 1 s, so 1.6 s is enough for
    // the selection to be cleared and input freed.
    StepSeconds(1.6);
    EXPECT_EQ(selection_->curSelection, nullptr);
    EXPECT_FALSE(spin_->inputLock);
    PressBack();
    EXPECT_EQ(CameraState(), "CamCloseGallery");
}

// Without a camera animator the menu knows no moves: the entry is the gallery's.
TEST_F(MainMenuControllerTest, WithoutACameraAnimatorTheEntryPresentsTheFirstPiece) {
    WritePieces(1);
    PublicStaticVars::returningFromBuilder = true;
    // Must be set before EnterMenu, because the reference to the animator is dropped while the
    // scene is being built.
    withCameraAnimator_ = false;
    EnterMenu();
    EXPECT_NE(selection_->curSelection, nullptr);
    EXPECT_TRUE(spin_->inputLock);
}

}  // namespace
}  // namespace kivo::test
