/*
 * Fades the overlay in and out around a scene change and plays the loading animation in step with
 * the load. SetLoadingScreen fades the images in and, one fade later, lets Update move
 * lerpedProgress towards the loader's progress. RemoveLoadingScreen starts a routine that can wait
 * for that value, then fades the images out and raises LoadingComplete. Both sides share
 * updateProgress and lerpedProgress.
 */
#include "game/scene_flow/loading_screen.h"

#include "engine/anim/animator.h"
#include "engine/core/game_object.h"
#include "engine/core/time.h"
#include "engine/core/world.h"
#include "engine/math/interpolation.h"
#include "engine/tween/tween_manager.h"
#include "engine/ui/image.h"
#include "game/frame/public_static_vars.h"
#include "game/scene_flow/scene_loader.h"

namespace kivo {
namespace {

// White like kOpaque, so the two differ only in alpha, the one channel FadeTo changes.
constexpr Color kClear{1.0f, 1.0f, 1.0f, 0.0f};
constexpr Color kOpaque{1.0f, 1.0f, 1.0f, 1.0f};

bool IsShown(const Ref<Image>& image) { return image && image->gameObject().activeSelf(); }

void Show(const Ref<Image>& image, bool active, const Color& tint) {
    if (!image) return;
    image->color = tint;
    image->gameObject().SetActive(active);
}

}  // namespace

bool LoadingScreen::IsUp() {
    const LoadingScreen* screen = FindObjectOfType<LoadingScreen>();
    return screen != nullptr && screen->bgImage && screen->bgImage->gameObject().activeInHierarchy();
}

void LoadingScreen::Awake() {
    sceneLoader_ = gameObject().GetComponent<SceneLoader>();
    World::Current().DontDestroyOnLoad(&gameObject());
    // Alpha 0 as well as inactive, so the first fade-in starts from fully transparent.
    for (const Ref<Image>* image : {&bgImage, &kivoLogo, &loadingSequence}) Show(*image, false, kClear);
    Invoke(kFadeSeconds, [this] { SetProgressUpdate(); });
}

void LoadingScreen::SetLoadingScreen(bool autoRemove) {
    // Only hidden images fade in, so a second call while the overlay is up changes nothing.
    for (const Ref<Image>* image : {&bgImage, &kivoLogo}) {
        if (!*image || IsShown(*image)) continue;
        (*image)->gameObject().SetActive(true);
        FadeTo(**image, 1.0f, nullptr);
    }
    if (loadingSequence && !IsShown(loadingSequence)) {
        // Delayed to let "EntryState" play: while updateProgress is set, Update plays "Load" on
        // the same layer each frame, which would cut the entrance short.
        Invoke(kFadeSeconds, [this] { SetProgressUpdate(); });
        loadingSequence->gameObject().SetActive(true);
        if (loadingAnimator) loadingAnimator->Play("EntryState", 0, 0.0f);
        FadeTo(*loadingSequence, 1.0f, nullptr);
    }
    // Decided: the automatic removal shows the progress, as after any load.
    if (autoRemove) Invoke(kFadeSeconds, [this] { RemoveLoadingScreen(true); });
}

void LoadingScreen::SetProgressUpdate() {
    lerpedProgress = 0.0f;
    updateProgress = true;
}

void LoadingScreen::RemoveLoadingScreen(bool displayProgress) { StartCoroutine(WaitForProgress(displayProgress)); }

// Waits for the eased value, not the loader's own: lerpedProgress gains at most 1 per second, so
// from 0 it takes about a second to pass 0.99 even after an instant load. Without displayProgress
// that wait is skipped, but the two PublicStaticVars flags still hold the overlay.
Routine LoadingScreen::WaitForProgress(bool displayProgress) {
    while (displayProgress && lerpedProgress < 0.99f) co_await NextFrame();
    while (PublicStaticVars::isProcessingPegs || PublicStaticVars::isWaitingForIsland) co_await NextFrame();
    co_await Seconds(kHoldSeconds);

    // Full alpha first, so the fade-out starts from a solid overlay even if a fade-in was still
    // under way. Without displayProgress the loading graphic is switched off at once.
    Show(bgImage, true, kOpaque);
    Show(kivoLogo, true, kOpaque);
    Show(loadingSequence, displayProgress, kOpaque);
    // Each image hides itself when its fade ends; the background's end completes the removal.
    const Ref<LoadingScreen> self(this);
    if (kivoLogo) FadeTo(*kivoLogo, 0.0f, [logo = kivoLogo] { logo->gameObject().SetActive(false); });
    if (bgImage) {
        FadeTo(*bgImage, 0.0f, [background = bgImage] {
            background->gameObject().SetActive(false);
            // Raised after the background is switched off, so IsUp() no longer counts this overlay
            // as up when the handlers run.
            LoadingComplete.Raise();
        });
    }
    if (loadingSequence) {
        FadeTo(*loadingSequence, 0.0f, [self, sequence = loadingSequence] {
            sequence->gameObject().SetActive(false);
            // Ends Update's hold on the animator, so that the next SetLoadingScreen can play the
            // entrance again.
            if (self) self->updateProgress = false;
        });
    }
}

void LoadingScreen::Update() {
    if (!updateProgress) return;
    const float target = sceneLoader_ ? sceneLoader_->Progress() : 0.0f;
    // The frame time is the largest step: at 0.02 s per frame, a jump of the target from 0 to 1 is
    // spread over about 50 frames.
    lerpedProgress = MoveTowards(lerpedProgress, target, Time::deltaTime());
    // Playing the state anew at a given normalized time sets its position directly: 0.5 shows the
    // animation halfway through.
    if (loadingAnimator && loadingAnimator->isInitialized()) loadingAnimator->Play("Load", 0, lerpedProgress);
}

void LoadingScreen::FadeTo(Image& image, float alpha, std::function<void()> onComplete) {
    TweenManager& tweens = Tweens();
    // A fade still running the other way must not fight this one.
    tweens.Kill(&image);
    Image* target = &image;
    Tween fade = tweens.To<float>(
        target, [target] { return target->color.a; }, [target](float a) { target->color.a = a; }, alpha, kFadeSeconds);
    fade.SetEase(Ease::InOutQuad);
    if (onComplete) fade.OnComplete(std::move(onComplete));
}

}  // namespace kivo
