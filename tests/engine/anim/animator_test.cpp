/*
 * Runs an Animator on a small camera state machine and checks which state it is in, how far its
 * clip has played and where the clip puts the object. Tests drive it through triggers, Play and
 * activation, then step the world, because triggers are acted on during a step while Play takes
 * effect at once. The clips are straight lines in z, so each expected pose can be worked out from
 * the time played. Some tests swap in a controller of their own with SetController.
 */
#include "engine/anim/animator.h"

#include <gtest/gtest.h>

#include <cmath>

#include "engine/core/log.h"
#include "engine/core/world.h"

namespace kivo {
namespace {

// Fifty steps make a second, so a clip of one second moves its normalized time by 0.02 a step.
constexpr float kFrame = 0.02f;

// Axis 2 is z. When from equals to, the clip holds one z, which is how the idle states stay still.
std::shared_ptr<AnimationClip> MoveZ(const char* name, float seconds, float from, float to, bool loop = false) {
    auto clip = std::make_shared<AnimationClip>(name, loop);
    clip->SetCurve("", TransformProperty::LocalPosition, 2, AnimationCurve::Linear(0, from, seconds, to));
    return clip;
}

// A menu camera: it idles, zooms in on the islands, and opens and closes the gallery.
std::shared_ptr<AnimatorController> CameraController() {
    auto controller = std::make_shared<AnimatorController>();
    AnimatorLayer base;
    // Each clip starts at the z where the one before it in the menu's flow ends: zooming stops at
    // -6, where opening begins, and closing starts from the gallery's -3. A change to one number
    // also changes the positions the tests expect.
    base.states = {{"CamMenuIdle", MoveZ("idle", 1, -10, -10, true)},
                   {"CamMenuZoomIn", MoveZ("zoom", 2, -10, -6)},
                   {"OpenGallery", MoveZ("open", 1, -6, -3)},
                   {"GalleryIdle", MoveZ("galleryIdle", 1, -3, -3, true)},
                   {"CloseGallery", MoveZ("close", 1, -3, -6)}};
    base.defaultState = "CamMenuIdle";
    // Each row gives the source state, the target and the trigger. OpenGallery can be entered from
    // any state, while zoomIn only leads out of CamMenuIdle. The third row needs no trigger: it
    // leaves once normalized time reaches 1.
    base.transitions = {{"CamMenuIdle", "CamMenuZoomIn", "zoomIn"},
                        {"", "OpenGallery", "openGallery"},
                        {"OpenGallery", "GalleryIdle", "", true, 1.0f},
                        {"GalleryIdle", "CloseGallery", "closeGallery"},
                        {"", "GalleryIdle", "setOpenGallery"}};
    controller->layers.push_back(base);
    return controller;
}

// Setting the controller in the constructor already puts the animator in CamMenuIdle, so a test
// can look at the state before its first step. The pointers refer to objects that belong to world.
class AnimatorTest : public testing::Test {
protected:
    AnimatorTest() {
        camera = world.CreateGameObject("Main Camera");
        animator = camera->AddComponent<Animator>();
        animator->SetController(CameraController());
    }

    void Seconds(float seconds) {
        // Rounds to the nearest count, since a float quotient may land just under a whole number
        // and cutting it off would lose a frame.
        for (long frame = std::lround(seconds / kFrame); frame > 0; --frame) world.Step(kFrame);
    }
    bool InState(const char* name) const { return animator->GetCurrentAnimatorStateInfo(0).IsName(name); }
    float z() const { return camera->transform().localPosition().z; }

    World world;
    GameObject* camera;
    Animator* animator;
};

TEST_F(AnimatorTest, ATriggerFiresItsTransitionAndNormalizedTimeFollowsTheClip) {
    EXPECT_TRUE(animator->isInitialized());
    EXPECT_TRUE(InState("CamMenuIdle"));
    animator->SetTrigger("zoomIn");
    world.Step(kFrame);
    EXPECT_TRUE(InState("CamMenuZoomIn"));
    EXPECT_EQ(animator->GetCurrentAnimatorStateInfo(0).shortNameHash, Animator::StringToHash("CamMenuZoomIn"));

    // The step above only entered the state at time 0. These 50 frames play 1 s of a 2 s clip:
    // normalized time 0.5, and z halfway from -10 to -6.
    Seconds(1.0f);
    EXPECT_NEAR(animator->GetCurrentAnimatorStateInfo(0).normalizedTime, 0.5f, 1e-4f);
    EXPECT_NEAR(z(), -8.0f, 1e-3f);
    Seconds(2.0f);  // a clip that does not loop runs past 1 and holds its last pose
    EXPECT_NEAR(animator->GetCurrentAnimatorStateInfo(0).normalizedTime, 1.5f, 1e-4f);
    EXPECT_NEAR(z(), -6.0f, 1e-5f);

    animator->SetTrigger("zoomIn");  // no transition from here uses it: it waits
    world.Step(kFrame);
    EXPECT_TRUE(InState("CamMenuZoomIn"));
}

TEST_F(AnimatorTest, AnExitTimeMovesOnWhenTheClipHasPlayed) {
    animator->SetTrigger("openGallery");
    Seconds(0.5f);  // the first frame enters the state, the other 24 play it
    EXPECT_TRUE(InState("OpenGallery"));
    // 24 frames of 0.02 s make 0.48 of the one-second clip, so z is -6 + 1.44 = -4.56.
    EXPECT_NEAR(z(), -6.0f + 3.0f * 0.48f, 1e-4f);
    // With these 30 frames the clip has had more than its 50, so the exit time has passed and
    // GalleryIdle holds z at -3.
    Seconds(0.6f);
    EXPECT_TRUE(InState("GalleryIdle"));
    EXPECT_NEAR(z(), -3.0f, 1e-5f);
    animator->SetTrigger("closeGallery");
    world.Step(kFrame);
    EXPECT_TRUE(InState("CloseGallery"));
}

TEST_F(AnimatorTest, AnUsedTriggerIsGoneAndAResetOneNeverFires) {
    animator->SetTrigger("openGallery");
    world.Step(kFrame);
    Seconds(2.0f);
    EXPECT_TRUE(InState("GalleryIdle"));  // the any-state transition did not fire again

    animator->SetTrigger("zoomIn");
    animator->ResetTrigger("zoomIn");
    // Goes to the one state that zoomIn leads out of. Were the trigger still set, the next step
    // would move on to CamMenuZoomIn.
    animator->Play("CamMenuIdle");
    world.Step(kFrame);
    EXPECT_TRUE(InState("CamMenuIdle"));

    LogCapture log;
    animator->SetTrigger("spin");
    EXPECT_TRUE(log.Contains("Animator on \"Main Camera\": no transition uses the trigger \"spin\"."));
}

TEST_F(AnimatorTest, PlayJumpsToAStateAtANormalizedTimeAndPosesAtOnce) {
    // No step follows before the checks, so Play itself must write the pose: a quarter of the way
    // from -10 to -6 is -9.
    animator->Play("CamMenuZoomIn", 0, 0.25f);
    EXPECT_TRUE(InState("CamMenuZoomIn"));
    EXPECT_FLOAT_EQ(animator->GetCurrentAnimatorStateInfo(0).normalizedTime, 0.25f);
    EXPECT_NEAR(z(), -9.0f, 1e-5f);

    LogCapture log;
    // Neither call finds its target. Each logs a message and leaves the current state as it was.
    animator->Play("Load", 0, 0.5f);
    animator->Play("CamMenuIdle", 3, 0.0f);
    EXPECT_TRUE(log.Contains("Animator on \"Main Camera\": layer 0 has no state \"Load\"."));
    EXPECT_TRUE(log.Contains("Animator on \"Main Camera\": there is no layer 3."));
    EXPECT_TRUE(InState("CamMenuZoomIn"));
    EXPECT_EQ(animator->GetCurrentAnimatorStateInfo(3).shortNameHash, 0);
}

TEST_F(AnimatorTest, ALoopingClipWrapsWhileNormalizedTimeCountsTheRounds) {
    auto controller = std::make_shared<AnimatorController>();
    // The 2.0f is the state's own speed, apart from the animator's speed that is set to 0 below.
    controller->layers.push_back({"Base", {{"Spin", MoveZ("spin", 1, 0, 1, true), 2.0f}}, {}, ""});
    animator->SetController(controller);
    Seconds(1.2f);  // at speed 2: 2.4 rounds
    EXPECT_NEAR(animator->GetCurrentAnimatorStateInfo(0).normalizedTime, 2.4f, 1e-3f);
    // After 2.4 rounds the clip is 0.4 into its third, so z is 0.4 although normalized time keeps
    // the whole count.
    EXPECT_NEAR(z(), 0.4f, 1e-3f);
    animator->speed = 0.0f;
    Seconds(1.0f);
    EXPECT_NEAR(animator->GetCurrentAnimatorStateInfo(0).normalizedTime, 2.4f, 1e-3f);
}

TEST_F(AnimatorTest, EnablingStartsOverInTheDefaultStateAndKeepsTriggers) {
    animator->SetTrigger("zoomIn");
    world.Step(kFrame);
    camera->SetActive(false);
    EXPECT_FALSE(animator->isInitialized());
    // Set while the object is inactive, yet kept: activation returns to CamMenuIdle, and only the
    // next step uses the trigger.
    animator->SetTrigger("openGallery");
    camera->SetActive(true);
    EXPECT_TRUE(animator->isInitialized());
    EXPECT_TRUE(InState("CamMenuIdle"));
    world.Step(kFrame);
    EXPECT_TRUE(InState("OpenGallery"));

    // Without a controller there is nothing to start, so even an active animator stays
    // uninitialized.
    Animator* bare = world.CreateGameObject("loadingSequence")->AddComponent<Animator>();
    EXPECT_FALSE(bare->isInitialized());
}

TEST_F(AnimatorTest, ClipsDriveChildrenEulerAnglesAndBoundNumbers) {
    GameObject* ring = world.CreateGameObject("Ring", &camera->transform());
    world.CreateGameObject("Bead", &ring->transform());
    auto clip = std::make_shared<AnimationClip>("load");
    clip->SetCurve("Ring/Bead", TransformProperty::LocalEulerAngles, 2, AnimationCurve::Linear(0, 0, 1, 90));
    clip->SetCurve("Ring", TransformProperty::LocalScale, 0, AnimationCurve::Linear(0, 1, 1, 3));
    clip->SetFloatCurve("fill", AnimationCurve::Linear(0, 0, 1, 1));
    clip->SetCurve("Missing", TransformProperty::LocalPosition, 0, AnimationCurve::Constant(1));
    auto controller = std::make_shared<AnimatorController>();
    controller->layers.push_back({"Base", {{"Load", clip, 0.0f}}, {}, ""});

    // A value the curve from 0 to 1 cannot give, so reading 0.5 later proves that the bound
    // function was called.
    float fill = -1.0f;
    animator->BindFloat("fill", [&](float value) { fill = value; });
    // Must exist before SetController, because the message about the missing path is logged during
    // that call.
    LogCapture log;
    animator->SetController(controller);
    EXPECT_TRUE(log.Contains("Animator on \"Main Camera\": clip \"load\" animates \"Missing\", which is not below it."));

    // Halfway through, each curve gives its middle value: 0.5 for fill, 45 of 90 degrees, and 2
    // between the scales 1 and 3.
    animator->Play("Load", 0, 0.5f);
    EXPECT_FLOAT_EQ(fill, 0.5f);
    EXPECT_NEAR(ring->transform().Find("Bead")->localEulerAngles().z, 45.0f, 1e-3f);
    EXPECT_NEAR(ring->transform().localScale().x, 2.0f, 1e-5f);
    EXPECT_NEAR(ring->transform().localScale().y, 1.0f, 1e-5f);  // an axis without a curve is left alone
}

TEST_F(AnimatorTest, ALaterLayerOverridesWhatAnEarlierOneAnimates) {
    auto controller = std::make_shared<AnimatorController>();
    controller->layers.push_back({"Base", {{"Low", MoveZ("low", 1, 1, 1)}}, {}, ""});
    // Both layers drive the same z with constant clips, so only the order of the layers decides
    // between 1 and 5.
    controller->layers.push_back({"Top", {{"High", MoveZ("high", 1, 5, 5)}}, {}, ""});
    animator->SetController(controller);
    world.Step(kFrame);
    EXPECT_FLOAT_EQ(z(), 5.0f);
}

}  // namespace
}  // namespace kivo
