#pragma once

#include <functional>

#include "engine/core/component.h"
#include "engine/core/event.h"
#include "engine/core/routine.h"

namespace kivo {

class Animator;
class Image;
class SceneLoader;

// The argument-less handler type of LoadingComplete.
using LoadingAction = std::function<void()>;

// The full-screen overlay of a scene change: background, brand logo and a loading graphic
// whose animation follows the load. It keeps the loader object alive across scene changes.
class LoadingScreen : public Behaviour {
public:
    static constexpr float kFadeSeconds = 0.5f;
    static constexpr float kHoldSeconds = 0.25f;

    // Raised once each time the overlay has faded out; the new scene starts its entry on it.
    // Subscribers add themselves when their scene starts and remove themselves when destroyed.
    static inline Event<> LoadingComplete;

    Ref<Image> bgImage;
    Ref<Image> kivoLogo;
    Ref<Image> loadingSequence;
    // States "EntryState" (the graphic's entrance) and "Load" (normalized time is progress).
    Ref<Animator> loadingAnimator;
    bool updateProgress = false;
    float lerpedProgress = 0.0f;

    // Whether the game's overlay is up: from the start of its fade-in until its fade-out ends.
    static bool IsUp();

    // Fades in whichever images are not shown yet; with autoRemove the overlay leaves again,
    // showing the progress, half a second later.
    void SetLoadingScreen(bool autoRemove);
    void SetProgressUpdate();
    void RemoveLoadingScreen(bool displayProgress);
    Routine WaitForProgress(bool displayProgress);

protected:
    void Awake() override;
    void Update() override;

private:
    void FadeTo(Image& image, float alpha, std::function<void()> onComplete);

    Ref<SceneLoader> sceneLoader_;
};

}  // namespace kivo
