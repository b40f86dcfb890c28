/*
 * Steps a simulated world and checks when the loading overlay appears, holds and leaves. The
 * overlay fades in over half a second, follows a displayed progress on a normal load, waits a
 * quarter second, and fades out over another half second, after which a completion is counted.
 * Some tests show the overlay directly through SetLoadingScreen, others go through the scene
 * loader. Times are differences of the world's own clock, with tolerances counted in frames.
 */
#include "game/scene_flow/loading_screen.h"

#include <cmath>

#include <gtest/gtest.h>

#include "engine/anim/animator.h"
#include "engine/input/input_system.h"
#include "engine/tween/tween_manager.h"
#include "tests/game/frame/frame_fixture.h"

namespace kivo {
namespace {

constexpr double kFrame = 1.0 / 60.0;

class LoadingScreenTest : public test::FrameFixture {
protected:
    LoadingScreenTest() { Open("MainMenu"); }

    Ref<Image> bg() const { return screen_->bgImage; }
    Ref<Image> logo() const { return screen_->kivoLogo; }
    Ref<Image> sequence() const { return screen_->loadingSequence; }

    // Being shown is not enough, since an image is also shown while it fades; only full alpha
    // tells the hold from a fade.
    void ExpectShown() {
        for (const Ref<Image>& image : {bg(), logo(), sequence()}) {
            EXPECT_TRUE(Shown(image)) << image->gameObject().name();
            EXPECT_FLOAT_EQ(Alpha(image), 1.0f) << image->gameObject().name();
        }
    }
    void ExpectHidden() {
        for (const Ref<Image>& image : {bg(), logo(), sequence()}) {
            EXPECT_FALSE(Shown(image)) << image->gameObject().name();
            EXPECT_FLOAT_EQ(Alpha(image), 0.0f) << image->gameObject().name();
        }
    }
};

TEST_F(LoadingScreenTest, StartsHiddenAndFadesInOverHalfASecond) {
    ExpectHidden();
    screen_->SetLoadingScreen(false);
    for (const Ref<Image>& image : {bg(), logo(), sequence()}) EXPECT_TRUE(Shown(image));
    EXPECT_TRUE(screen_->loadingAnimator->GetCurrentAnimatorStateInfo(0).IsName("EntryState"));
    world_.StepSeconds(0.25);
    EXPECT_NEAR(Alpha(bg()), 0.5f, 0.05f) << "quadratic in-out is half way at half time";
    // One frame more than the remaining quarter second, so that rounding in the step count cannot
    // stop just short of the end.
    world_.StepSeconds(0.25 + kFrame);
    ExpectShown();
}

TEST_F(LoadingScreenTest, ANormalLoadHoldsAtLeastOneAndThreeQuarterSecondsThenFadesOutInHalfASecond) {
    const double start = world_.time();
    // Switched on beforehand so that a load that turned it off would be noticed below.
    Input::SetMultiTouchEnabled(true);
    sceneLoader_->LoadLevel("Island");
    EXPECT_FLOAT_EQ(sceneLoader_->Progress(), 0.0f);

    double fading = -1.0;
    float lastShown = 0.0f;
    // The five seconds only end the loop if no completion comes; the checks after it then fail.
    while (completions_ == 0 && world_.time() < start + 5.0) {
        world_.Step();
        if (screen_->updateProgress) {
            // The displayed progress may grow by no more than the frame time, so going from 0 to 1
            // takes at least about a second however fast the scene loads.
            EXPECT_LE(screen_->lerpedProgress - lastShown, kFrame + 1e-4) << "at " << world_.time() - start;
            lastShown = screen_->lerpedProgress;
        }
        // After 0.6 seconds the fade-in is over, so an alpha below one means the fade-out. This
        // line runs before the next check, which would otherwise expect full alpha in the frame
        // where the fade-out starts.
        if (fading < 0.0 && world_.time() > start + 0.6 && Alpha(bg()) < 1.0f) fading = world_.time();
        if (world_.time() > start + 0.6 && fading < 0.0) ExpectShown();
    }
    EXPECT_TRUE(IsLoaded("Island"));
    EXPECT_FALSE(IsLoaded("MainMenu"));
    // The hold adds up from 0.5 seconds of fade-in, at least 1.0 of progress and 0.25 of waiting.
    EXPECT_GE(fading - start, 1.75);
    EXPECT_LE(fading - start, 1.75 + 5 * kFrame);
    EXPECT_NEAR(completedAt_ - fading, 0.5, 2 * kFrame);
    EXPECT_FLOAT_EQ(screen_->lerpedProgress, 1.0f);
    EXPECT_FALSE(screen_->updateProgress);
    ExpectHidden();
    EXPECT_TRUE(Input::multiTouchEnabled()) << "a plain load leaves input and sound alone";
    EXPECT_FALSE(audio_->bgmMenuIntro);
    EXPECT_FALSE(audio_->ambience);

    // Runs on to catch a completion that is reported twice.
    world_.StepSeconds(3.0);
    EXPECT_EQ(completions_, 1);
}

TEST_F(LoadingScreenTest, TheDisplayedProgressDrivesTheLoadAnimation) {
    sceneLoader_->LoadLevel("Island");
    world_.StepSeconds(1.0);
    const AnimatorStateInfo state = screen_->loadingAnimator->GetCurrentAnimatorStateInfo(0);
    EXPECT_TRUE(state.IsName("Load"));
    // After one second about half is spent on the fade-in, which leaves about 0.5 for the
    // progress.
    EXPECT_GT(screen_->lerpedProgress, 0.4f);
    // The animation's position is the progress itself, so it does not run on a clock of its own.
    EXPECT_NEAR(state.normalizedTime, screen_->lerpedProgress, 1e-5);
}

TEST_F(LoadingScreenTest, ShowingTheOverlayAgainWhileItIsUpChangesNothing) {
    screen_->SetLoadingScreen(false);
    world_.StepSeconds(1.0);
    ASSERT_TRUE(screen_->loadingAnimator->GetCurrentAnimatorStateInfo(0).IsName("Load"));
    screen_->SetLoadingScreen(false);
    EXPECT_TRUE(screen_->loadingAnimator->GetCurrentAnimatorStateInfo(0).IsName("Load"));
    // The first fade-in ended long ago, so a running tween could only come from the second call.
    for (const Ref<Image>& image : {bg(), logo(), sequence()}) EXPECT_FALSE(Tweens().IsTweening(image.Get()));
    world_.StepSeconds(0.5);
    ExpectShown();
}

TEST_F(LoadingScreenTest, TheFadeOutPathSkipsTheProgressButWaitsForPegsAndAQuarterSecond) {
    screen_->SetLoadingScreen(false);
    world_.StepSeconds(0.6);
    PublicStaticVars::isProcessingPegs = true;
    sceneLoader_->FadeOut();
    // Far longer than the quarter-second wait, so only the peg flag can still be holding the
    // overlay.
    world_.StepSeconds(3.0);
    ExpectShown();
    EXPECT_EQ(completions_, 0);

    PublicStaticVars::isProcessingPegs = false;
    const double released = world_.time();
    StepUntil([&] { return Alpha(bg()) < 1.0f; });
    EXPECT_NEAR(world_.time() - released, 0.25 + kFrame, 1.5 * kFrame);
    EXPECT_FALSE(Shown(sequence())) << "the loading graphic is not shown on this path";
    EXPECT_TRUE(Shown(bg()));
    EXPECT_TRUE(Shown(logo()));
    StepUntilOverlayGone();
    // A quarter second of waiting and half a second of fading, counted from the moment the flag
    // drops.
    EXPECT_NEAR(completedAt_ - released, 0.75, 2 * kFrame);
    ExpectHidden();
}

TEST_F(LoadingScreenTest, EnteringTheBuilderKeepsTheOverlayWhileItsPegsAreProcessed) {
    sceneLoader_->LoadLevel("Builder");
    PublicStaticVars::isProcessingPegs = true;
    // Long enough for the load and its 1.75 seconds of hold, so what is left is the wait for the
    // pegs.
    world_.StepSeconds(6.0);
    EXPECT_TRUE(IsLoaded("Builder"));
    ExpectShown();
    PublicStaticVars::isProcessingPegs = false;
    const double released = world_.time();
    StepUntilOverlayGone();
    EXPECT_NEAR(completedAt_ - released, 0.75, 2 * kFrame);
    EXPECT_EQ(completions_, 1);
}

TEST_F(LoadingScreenTest, TheAutomaticRemovalShowsTheProgressAndLeaves) {
    // With true the overlay removes itself; nothing else here asks it to leave.
    screen_->SetLoadingScreen(true);
    StepUntilOverlayGone();
    EXPECT_FLOAT_EQ(screen_->lerpedProgress, 1.0f) << "removed with the progress shown";
    EXPECT_EQ(completions_, 1);
    ExpectHidden();
}

TEST_F(LoadingScreenTest, ASceneThatCannotBeLoadedLeavesThePlayerWhereTheyWereWithTheOverlayGone) {
    LogCapture log;
    sceneLoader_->LoadLevel("Nowhere");
    // Alpha is below one during the fade-in as well, which the time condition is there to rule
    // out.
    StepUntil([&] { return Shown(bg()) && Alpha(bg()) < 1.0f && world_.time() > 0.6; });
    // A failed load leaves the way FadeOut does, without the loading graphic.
    EXPECT_FALSE(Shown(sequence()));
    StepUntilOverlayGone();
    EXPECT_TRUE(log.Contains("The scene \"Nowhere\" could not be loaded; staying in \"MainMenu\"."));
    EXPECT_TRUE(IsLoaded("MainMenu"));
    EXPECT_NE(UINavigation::Instance(), nullptr);
    ExpectHidden();
    EXPECT_EQ(completions_, 1);
}

}  // namespace
}  // namespace kivo
