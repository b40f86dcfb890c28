#pragma once

#include <cstdint>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "engine/core/object.h"
#include "engine/core/routine.h"
#include "engine/math/types.h"
#include "engine/render/particle_system.h"
#include "engine/tween/tween.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/scroll_rect.h"

namespace kivo {

class ContentContainer;
class ContentContainerUIProgress;
class SelectablePattern;

// The island scene's pattern selection overlay: the patterns of one pack as large buttons in
// a horizontal scroll view, with sunbeams and a slow pulse behind the pattern to play next, a
// bead row and a back button. It opens when a pack is tapped, starts the builder for a
// tapped pattern and plays the completion and unlock animation after a pattern came back
// finished.
//
// The scene adds it and sets the fields marked "scene"; it binds the back button's click to
// Hide, and the island controller registers AnimateCompletedAndUnlockedPatternsIfNeccesarry
// with the loading screen's completion event. The sunbeams picture sits in its own group
// (its parent), which is moved behind the focused button.
class SelectPatternUIController : public Behaviour {
public:
    Ref<GameObject> container;  // scene: the overlay's root, hidden while closed
    Ref<ScrollRect> scrollRect;  // scene: the horizontal scroll view of the buttons
    // Scene: the pattern buttons in pack order ("Pattern0", "Pattern1", "Pattern2").
    std::vector<Ref<SelectablePattern>> selectablePatterns;
    Ref<Button> backButton;  // scene
    Ref<ContentContainerUIProgress> beadProgress;  // scene
    Ref<ContentContainer> selectedContentContainer;
    Ref<ScrollRect> background;  // scene; not read here
    Ref<ParticleSystem> unlockPadlockParticles;  // scene
    Ref<Image> whiteFlash;  // scene
    Ref<Image> sunBeams;  // scene
    Ref<SelectablePattern> patternToUnlock;
    Ref<SelectablePattern> patternToComplete;
    Vec3 defaultSunbeamsScale{1.0f};
    Quat defaultSunbeamsRotation{1.0f, 0.0f, 0.0f, 0.0f};
    Vec3 defaultSelectablePatternScale{1.0f};
    std::vector<Ref<GameObject>> islandObjectsToDisableWhenShowing;  // scene
    // The running idle tweens; empty while there is no idle animation.
    std::vector<Tween> idleAnims;

    void Show(ContentContainer& pack, bool startIdleAnimation);
    void Hide();
    // The unlocking rule's screen path: marks the pattern completed and the next one unlocked,
    // saves, and leaves input off until the animation has played.
    void ShowAndAnimateCompletedAndUnlockedPatterns(ContentContainer& pack);
    void AnimateCompletedAndUnlockedPatternsIfNeccesarry();
    // Snaps to the button at index, clamped to the buttons.
    void SnapScrollToSelectablePatternIndex(std::int32_t index);
    void SnapScrollToSelectablePattern(SelectablePattern& pattern);
    void SetUIEnabled(bool enabled);
    void StartIdleAnimationForCurrentUnlockedPattern();
    void DestroyIdleAnimationTweensAndReset();
    // The first button that is unlocked and either not completed or grayscale, or none.
    SelectablePattern* GetUncompletedUnlockedPattern() const;
    bool HasGlow(const SelectablePattern& pattern) const;
    ContentContainer* GetCurrentSelectedContentContainer() const { return selectedContentContainer.Get(); }
    void SetSelectablePatternToCompleteWhenLoadingIsComplete(SelectablePattern& pattern);
    void SetSelectablePatternToUnlockWhenLoadingIsComplete(SelectablePattern& pattern);
    void DoUnlockAnimation(std::int32_t index);

    // The completion and unlock animation; input is back on when it ends.
    Routine UnlockPatternRoutine();

protected:
    void Awake() override;
    void Start() override;
    void OnDestroy() override;

private:
    SelectablePattern* PatternAt(std::int32_t index) const;
    // The button at index clamped to the buttons; none without buttons.
    SelectablePattern* ClampedPatternAt(std::int32_t index) const;
    // The sunbeams' own group, which moves behind the focused button.
    Transform* SunbeamsGroup() const;
    void ApplyPackStates(ContentContainer& pack);
    void ApplyPackLook(ContentContainer& pack);
    void MoveSunbeamsTo(SelectablePattern& pattern);
    void ShowSunbeams(SelectablePattern& pattern);
    void HideSunbeams();
    // The sunbeams' and the buttons' scales, and the sunbeams' turn, as the scene laid them out.
    void RestoreDefaultLook();
    void SetIslandObjectsShown(bool shown);
    void AttachUnlockEffect(SelectablePattern& pattern);
    Routine CompletePatternStep();
    Routine UnlockPatternStep(Ref<SelectablePattern> pattern);

    Vec2 backButtonPosition_{0.0f};
};

}  // namespace kivo
