/*
 * Fills the pattern selection screen from a pack's stored state, scrolls to the pattern to play
 * next and animates completions and unlocks. ShowAndAnimateCompletedAndUnlockedPatterns opens the
 * screen, updates the state, saves it and records the affected buttons in patternToComplete and
 * patternToUnlock. AnimateCompletedAndUnlockedPatternsIfNeccesarry later starts the coroutine that
 * plays those two and turns input back on. Pack scales are multiplied onto the default look taken
 * in Start, so closing has to restore that look before the next opening.
 */
#include "game/islands/select_pattern_ui_controller.h"

#include <algorithm>
#include <memory>

#include "engine/math/rotation.h"
#include "engine/tween/tween_manager.h"
#include "engine/ui/canvas.h"
#include "engine/ui/ui_tweens.h"
#include "game/audio/audio_manager.h"
#include "game/frame/public_static_vars.h"
#include "game/islands/content_container.h"
#include "game/islands/content_container_ui_progress.h"
#include "game/islands/island_controller.h"
#include "game/islands/selectable_pattern.h"
#include "game/islands/sprite_extraction.h"
#include "game/progress/game_state_manager.h"

namespace kivo {
namespace {

constexpr float kMinimumScrollDistanceSquared = 1e-10f;

// Relies on the hierarchy content > slot > button: the content is the button's grandparent. Null
// when either level is missing, which callers must check.
RectTransform* ScrollContentOf(SelectablePattern& pattern) {
    Transform* slot = pattern.transform().parent();
    return slot != nullptr ? AsRectTransform(slot->parent()) : nullptr;
}

Vec2 Clamped01(Vec2 position) { return glm::clamp(position, Vec2(0.0f), Vec2(1.0f)); }

}  // namespace

// Keeps the laid-out place of the back button, because SetUIEnabled later moves the button to the
// left and needs somewhere to bring it back to.
void SelectPatternUIController::Awake() {
    if (backButton) {
        if (RectTransform* rect = AsRectTransform(&backButton->transform())) backButtonPosition_ = rect->anchoredPosition();
    }
}

// Takes the look that RestoreDefaultLook puts back. The first button's scale stands for every
// button, so the buttons are expected to share one scale.
void SelectPatternUIController::Start() {
    if (sunBeams) {
        defaultSunbeamsScale = sunBeams->transform().localScale();
        defaultSunbeamsRotation = sunBeams->transform().rotation();
    }
    if (SelectablePattern* first = PatternAt(0)) defaultSelectablePatternScale = first->transform().localScale();
}

// The idle tweens loop without end, so they have to be killed here rather than left to finish.
void SelectPatternUIController::OnDestroy() { DestroyIdleAnimationTweensAndReset(); }

// Null both for an index outside the list and for a button that is gone.
SelectablePattern* SelectPatternUIController::PatternAt(std::int32_t index) const {
    if (index < 0 || index >= static_cast<std::int32_t>(selectablePatterns.size())) return nullptr;
    return selectablePatterns[static_cast<std::size_t>(index)].Get();
}

// The empty list is handled first because std::clamp needs its lower bound not to exceed the
// upper, and here that would be 0 and -1. With five buttons, index 7 gives button 4 and index -1
// gives button 0.
SelectablePattern* SelectPatternUIController::ClampedPatternAt(std::int32_t index) const {
    if (selectablePatterns.empty()) return nullptr;
    return PatternAt(std::clamp(index, 0, static_cast<std::int32_t>(selectablePatterns.size()) - 1));
}

// The parent of the sunbeams is what gets moved, shown and hidden, while the idle tweens turn and
// scale the sunbeams object itself. Keeping the two apart lets the reveal scale the group while
// the idle pulse runs.
Transform* SelectPatternUIController::SunbeamsGroup() const {
    return sunBeams ? sunBeams->transform().parent() : nullptr;
}

// Opening

void SelectPatternUIController::Show(ContentContainer& pack, bool startIdleAnimation) {
    // Kept beyond this call: CompletePatternStep reads the completed index and the glow settings
    // from it.
    selectedContentContainer = &pack;
    SetActiveIfAlive(container, true);
    // Must come before the search for the focus, which reads the states held by the buttons.
    ApplyPackStates(pack);
    if (beadProgress) beadProgress->SetProgress(pack.GetCompletedPatternCount());
    if (SelectablePattern* focus = GetUncompletedUnlockedPattern()) {
        MoveSunbeamsTo(*focus);
        SnapScrollToSelectablePattern(*focus);
    } else {
        // The assets give every pack a pattern to play next; a stored state without one
        // opens at the first button, without sunbeams or pulse.
        pack.ReportIncompleteState("has no pattern to play next");
        HideSunbeams();
        SnapScrollToSelectablePatternIndex(0);
    }
    ApplyPackLook(pack);
    // Has to precede the idle animation, which takes its pulse range from the current scale: with
    // a default of 1 and a factor of 0.8, the beams pulse between 0.8 and 0.88.
    if (sunBeams) sunBeams->transform().SetLocalScale(sunBeams->transform().localScale() * pack.selectablePatternsScaleFactor);
    if (startIdleAnimation) StartIdleAnimationForCurrentUnlockedPattern();
    SetIslandObjectsShown(false);
}

// A stored list may be shorter than the buttons (the stored state wins over the asset's): a
// button without an entry is hidden rather than shown with another pack's pattern.
void SelectPatternUIController::ApplyPackStates(ContentContainer& pack) {
    const auto* patterns = pack.Patterns();
    const std::size_t entries = patterns != nullptr ? patterns->size() : 0;
    for (std::size_t i = 0; i < selectablePatterns.size(); ++i) {
        SelectablePattern* button = selectablePatterns[i].Get();
        if (button == nullptr) continue;
        std::shared_ptr<SelectablePatternState> entry = i < entries ? (*patterns)[i] : nullptr;
        button->gameObject().SetActive(entry != nullptr);
        if (entry == nullptr) {
            pack.ReportIncompleteState("has fewer patterns than the selection screen has buttons");
            // Dropping the old state also keeps GetUncompletedUnlockedPattern from choosing this
            // hidden button.
            button->state = nullptr;
            continue;
        }
        button->SetState(std::move(entry));
    }
}

// Turns each button by the pack's offset and its first child by the opposite angle, so the child
// stays upright: at 15 degrees the button turns by 15 and the child by -15. Rotations and glow
// scale are set outright, but the button scale is multiplied, so a second call without
// RestoreDefaultLook between would compound it.
void SelectPatternUIController::ApplyPackLook(ContentContainer& pack) {
    const Quat turn = Euler({0.0f, 0.0f, pack.selectablePatternsRotationOffset});
    const Quat upright = Euler({0.0f, 0.0f, -pack.selectablePatternsRotationOffset});
    for (std::size_t i = 0; i < selectablePatterns.size(); ++i) {
        SelectablePattern* button = selectablePatterns[i].Get();
        if (button == nullptr) continue;
        Transform& buttonTransform = button->transform();
        buttonTransform.SetLocalScale(buttonTransform.localScale() * pack.selectablePatternsScaleFactor);
        if (button->glowImage) {
            const float opacity = pack.GetGlowOpacity(static_cast<std::int32_t>(i));
            button->glowImage->transform().SetLocalScale(Vec3(pack.optionalGlowImageScale));
            button->glowImage->color = Color{opacity, opacity, opacity, opacity};
        }
        buttonTransform.SetLocalRotation(turn);
        if (buttonTransform.childCount() > 0) buttonTransform.GetChild(0)->SetLocalRotation(upright);
    }
}

void SelectPatternUIController::Hide() {
    selectedContentContainer = nullptr;
    SetActiveIfAlive(container, false);
    // The tweens must be dead before the scales are restored, or their next update would overwrite
    // the restored values.
    DestroyIdleAnimationTweensAndReset();
    // A pack with nothing left to play had no idle animation to end, and the next opening
    // multiplies the scales by its factor again: they go back to the defaults here as well.
    RestoreDefaultLook();
    if (AudioManager* audio = AudioManager::Instance()) audio->SFXback();
    SetIslandObjectsShown(true);
}

void SelectPatternUIController::SetIslandObjectsShown(bool shown) {
    for (const Ref<GameObject>& object : islandObjectsToDisableWhenShowing) SetActiveIfAlive(object, shown);
}

// Sunbeams

void SelectPatternUIController::MoveSunbeamsTo(SelectablePattern& pattern) {
    // The group is placed first and then reparented with its world position kept, so it stays
    // centred on the button. Its parent is the scroll content, not the button, so it scrolls along
    // but does not inherit the button's own pulse.
    RectTransform* content = ScrollContentOf(pattern);
    Transform* group = SunbeamsGroup();
    if (group == nullptr || content == nullptr) return;
    group->SetPosition(pattern.transform().position());
    group->SetParent(content, true);
    group->SetAsFirstSibling();
}

void SelectPatternUIController::ShowSunbeams(SelectablePattern& pattern) {
    MoveSunbeamsTo(pattern);
    if (Transform* group = SunbeamsGroup()) group->gameObject().SetActive(true);
}

void SelectPatternUIController::HideSunbeams() {
    if (Transform* group = SunbeamsGroup()) group->gameObject().SetActive(false);
}

// Scroll snapping

void SelectPatternUIController::SnapScrollToSelectablePatternIndex(std::int32_t index) {
    if (SelectablePattern* pattern = ClampedPatternAt(index)) SnapScrollToSelectablePattern(*pattern);
}

// Measures content and button in the scroll view's local space; a - b is the shift that brings the
// button to the content's anchor. With the content at -200 and the button at 300, the anchored x
// becomes -500, cancelling the button's offset of 500 within the content.
void SelectPatternUIController::SnapScrollToSelectablePattern(SelectablePattern& pattern) {
    RectTransform* content = ScrollContentOf(pattern);
    if (!scrollRect || content == nullptr) return;
    // The screen may have been activated in this same call, so the layout is brought up to date
    // before positions are read from it.
    Canvas::ForceUpdateCanvases();
    const Transform& view = scrollRect->transform();
    const float a = view.InverseTransformPoint(content->position()).x;
    const float b = view.InverseTransformPoint(pattern.transform().position()).x;
    content->SetAnchoredPosition({a - b, content->anchoredPosition().y});
    // Near either end the shift could pull the content beyond its range; clamping stops it at the
    // edge, so the first and last buttons may end up off the anchor.
    scrollRect->SetNormalizedPosition(Clamped01(scrollRect->normalizedPosition()));
}

// Input

void SelectPatternUIController::SetUIEnabled(bool enabled) {
    if (scrollRect) scrollRect->SetEnabled(enabled);
    for (const Ref<SelectablePattern>& pattern : selectablePatterns) {
        if (Button* button = pattern ? pattern->GetButton() : nullptr) button->interactable = enabled;
    }
    if (!backButton) return;
    RectTransform* rect = AsRectTransform(&backButton->transform());
    if (!enabled) {
        backButton->interactable = false;
        backButton->gameObject().SetActive(false);
        return;
    }
    backButton->gameObject().SetActive(true);
    if (rect == nullptr) {
        backButton->interactable = true;
        return;
    }
    // Starts one button width to the left of its anchor: a button 120 wide begins at x = -120, at
    // its usual height.
    rect->SetAnchoredPosition({-rect->rect().width, backButtonPosition_.y});
    TweenAnchoredPosition(*rect, backButtonPosition_, 1.0f)
        .SetEase(Ease::OutBack)
        .OnComplete([button = backButton] {
            // The captured reference is checked because the button may be gone by the time the
            // slide ends.
            if (button) button->interactable = true;
        });
}

// Idle animation

void SelectPatternUIController::StartIdleAnimationForCurrentUnlockedPattern() {
    // Ends an earlier idle animation first, so two sets of tweens do not drive the same objects.
    DestroyIdleAnimationTweensAndReset();
    SelectablePattern* focus = GetUncompletedUnlockedPattern();
    if (focus == nullptr || !sunBeams) return;
    ShowSunbeams(*focus);
    TweenManager& tweens = Tweens();
    Transform& beams = sunBeams->transform();
    Transform& button = focus->transform();
    // One full turn every 40 seconds. At constant speed the end of a turn matches its beginning,
    // so the restart does not show.
    idleAnims.push_back(tweens.LocalRotate(beams, Vec3(0.0f, 0.0f, -360.0f), 40.0f, RotateMode::Full)
                            .SetRelative()
                            .SetEase(Ease::Linear)
                            .SetLoops(-1, LoopType::Restart));
    idleAnims.push_back(
        tweens.Scale(beams, 1.1f * beams.localScale().x, 2.0f).SetEase(Ease::InOutQuad).SetLoops(-1, LoopType::PingPong));
    // The relative target is added to the current scale: a button at 0.8 swells by 0.05 to 0.85
    // and back.
    idleAnims.push_back(tweens.Scale(button, 0.0625f * button.localScale(), 2.0f)
                            .SetRelative()
                            .SetEase(Ease::InOutSine)
                            .SetLoops(-1, LoopType::PingPong));
}

void SelectPatternUIController::DestroyIdleAnimationTweensAndReset() {
    // With no idle tweens the look is left untouched, so a caller that needs the defaults in that
    // case has to call RestoreDefaultLook itself.
    if (idleAnims.empty()) return;
    for (Tween& tween : idleAnims) tween.Kill();
    idleAnims.clear();
    RestoreDefaultLook();
}

void SelectPatternUIController::RestoreDefaultLook() {
    if (sunBeams) {
        sunBeams->transform().SetLocalScale(defaultSunbeamsScale);
        sunBeams->transform().SetRotation(defaultSunbeamsRotation);
    }
    for (const Ref<SelectablePattern>& pattern : selectablePatterns) {
        if (pattern) pattern->transform().SetLocalScale(defaultSelectablePatternScale);
    }
}

// Takes the first match in button order. A pattern with useGreyScaleBuilder set still counts when
// completed, so it keeps the focus ahead of later unlocked patterns. Buttons without a state are
// passed over.
SelectablePattern* SelectPatternUIController::GetUncompletedUnlockedPattern() const {
    for (const Ref<SelectablePattern>& pattern : selectablePatterns) {
        const SelectablePatternState* state = pattern ? pattern->state.get() : nullptr;
        if (state != nullptr && state->unlocked && (!state->completed || state->useGreyScaleBuilder)) return pattern.Get();
    }
    return nullptr;
}

bool SelectPatternUIController::HasGlow(const SelectablePattern& pattern) const {
    SpriteExtraction* sprites = SpriteExtraction::Instance();
    if (sprites == nullptr || pattern.state == nullptr) return false;
    return sprites->GetPatternGlowSprite(pattern.state->spritePath.value_or("")) != nullptr;
}

// Records the button and nothing more; the animation runs once
// AnimateCompletedAndUnlockedPatternsIfNeccesarry is called.
void SelectPatternUIController::SetSelectablePatternToCompleteWhenLoadingIsComplete(SelectablePattern& pattern) {
    patternToComplete = &pattern;
}

void SelectPatternUIController::SetSelectablePatternToUnlockWhenLoadingIsComplete(SelectablePattern& pattern) {
    patternToUnlock = &pattern;
}

// The scroll and the effect clamp the index alike, so the effect lands on the button scrolled to.
// It is placed here, not played.
void SelectPatternUIController::DoUnlockAnimation(std::int32_t index) {
    SnapScrollToSelectablePatternIndex(index);
    if (SelectablePattern* pattern = ClampedPatternAt(index)) {
        if (IslandController* island = IslandController::Find()) island->AddParticlesToTarget(pattern->transform());
    }
}

// Completion and unlock

void SelectPatternUIController::ShowAndAnimateCompletedAndUnlockedPatterns(ContentContainer& pack) {
    // Shown before the flags change, so the buttons are set up with the state from before the
    // completion. The idle animation is held back, and the sunbeams stay hidden until the routine
    // starts it.
    Show(pack, false);
    HideSunbeams();
    const std::int32_t completed = pack.state->lastCompletedIndex;
    if (const auto* patterns = pack.Patterns()) {
        const auto count = static_cast<std::int32_t>(patterns->size());
        // With five patterns and a completed index of 2, pattern 2 is completed and pattern 3
        // unlocked. An index of 4 completes the last one and unlocks nothing, and -1 completes
        // nothing but still unlocks pattern 0 if it is locked.
        if (completed >= 0 && completed < count) {
            (*patterns)[static_cast<std::size_t>(completed)]->completed = true;
            patternToComplete = PatternAt(completed);
        }
        // Input stays off until UnlockPatternRoutine reaches its end.
        SetUIEnabled(false);
        const std::int32_t next = completed + 1;
        if (next >= 0 && next < count && !(*patterns)[static_cast<std::size_t>(next)]->unlocked) {
            (*patterns)[static_cast<std::size_t>(next)]->unlocked = true;
            patternToUnlock = PatternAt(next);
        }
    }
    // Saved before the animations run, so the progress does not depend on their being watched to
    // the end.
    GameStateManager::Save();
}

void SelectPatternUIController::AnimateCompletedAndUnlockedPatternsIfNeccesarry() {
    if (patternToComplete || patternToUnlock) StartCoroutine(UnlockPatternRoutine());
}

// Unlike DoUnlockAnimation, this also plays the effect at once.
void SelectPatternUIController::AttachUnlockEffect(SelectablePattern& pattern) {
    if (IslandController* island = IslandController::Find()) {
        island->AddParticlesToTarget(pattern.transform());
        island->StartUnlockFX();
    }
}

// Plays the completion to its end before the unlock starts. Without a pattern to unlock it starts
// the idle animation itself; either way a pause of 1.5 seconds comes before input returns.
Routine SelectPatternUIController::UnlockPatternRoutine() {
    Routine completion = CompletePatternStep();
    co_await completion;
    Ref<SelectablePattern> unlocking = patternToUnlock;
    if (unlocking) {
        Routine unlock = UnlockPatternStep(unlocking);
        co_await unlock;
    } else {
        StartIdleAnimationForCurrentUnlockedPattern();
        // CompletePatternStep activates the flash in both cases, so this branch must hide it;
        // UnlockPatternStep does so for the other.
        if (whiteFlash) whiteFlash->gameObject().SetActive(false);
        co_await Seconds(1.5);
    }
    SetUIEnabled(true);
}

Routine SelectPatternUIController::CompletePatternStep() {
    while (!PublicStaticVars::patternAtlasReady) co_await NextFrame();
    // Activated even when nothing was completed, since the unlock step that may follow uses it.
    if (whiteFlash) whiteFlash->gameObject().SetActive(true);
    Ref<SelectablePattern> completing = patternToComplete;
    if (!completing) co_return;
    TweenManager& tweens = Tweens();
    Sequence group = tweens.CreateSequence();
    if (completing->patternImage) {
        // From black whatever the button shows: when the atlas came after the screen opened,
        // the button's own sprite set-up has already coloured the completed pattern.
        group.Insert(0.0f, TweenColor(*completing->patternImage, Color{1.0f, 1.0f, 1.0f, 1.0f}, 2.0f)
                               .From(Color{0.0f, 0.0f, 0.0f, 1.0f})
                               .SetEase(Ease::Linear));
    }
    ContentContainer* pack = selectedContentContainer.Get();
    const std::int32_t index = pack != nullptr ? pack->state->lastCompletedIndex : -1;
    if (completing->glowImage && HasGlow(*completing)) {
        Image& glow = *completing->glowImage;
        const float opacity = pack != nullptr ? pack->GetGlowOpacity(index) : 0.0f;
        const Color target{opacity, opacity, opacity, opacity};
        glow.gameObject().SetActive(true);
        glow.transform().SetLocalScale(Vec3(pack != nullptr ? pack->optionalGlowImageScale : 1.0f));
        glow.color = target;
        group.Insert(0.0f, TweenColor(glow, target, 2.0f).From(Color{0.0f, 0.0f, 0.0f, 1.0f}).SetEase(Ease::Linear));
    }
    AttachUnlockEffect(*completing);
    // Cleared so that a later call does not replay this completion.
    patternToComplete = nullptr;
    if (beadProgress) beadProgress->TweenInBeadAtIndex(index);
    // The two-second fades followed by the interval make 4.3 seconds; with nothing to fade, the
    // interval alone is waited for.
    Sequence completion = tweens.CreateSequence();
    completion.Append(group).AppendInterval(2.3f);
    co_await completion;
}

// Takes the reference by value so that the coroutine frame owns its copy, and checks it again
// after waits, during which the button may be destroyed.
Routine SelectPatternUIController::UnlockPatternStep(Ref<SelectablePattern> pattern) {
    if (scrollRect) {
        // Finds the destination by snapping there, reading the position and going back, all before
        // the next suspension. The tween then covers the way from the old position to the new one.
        const Vec2 before = scrollRect->normalizedPosition();
        SnapScrollToSelectablePattern(*pattern);
        const Vec2 after = scrollRect->normalizedPosition();
        scrollRect->SetNormalizedPosition(before);
        const Vec2 distance = after - before;
        if (glm::dot(distance, distance) >= kMinimumScrollDistanceSquared) {
            Tween scroll = TweenNormalizedPosition(*scrollRect, after, 0.5f).SetEase(Ease::InOutQuad);
            co_await scroll;
        }
    }
    if (!pattern) co_return;

    TweenManager& tweens = Tweens();
    if (pattern->lockImage) {
        Transform& padlock = pattern->lockImage->transform();
        if (unlockPadlockParticles) {
            // Attached to the padlock's parent, so the particles do not shake or grow with the
            // padlock.
            unlockPadlockParticles->transform().SetParent(padlock.parent(), false);
            unlockPadlockParticles->transform().SetLocalPosition({0.0f, -30.0f, 0.0f});
            unlockPadlockParticles->Play();
        }
        ShakeOptions shake;
        shake.strength = Vec3(0.0f, 0.0f, 10.0f);
        shake.updateEveryNthFrame = 2;
        shake.worldSpace = true;
        Sequence group = tweens.CreateSequence();
        // The shake runs from 0.75 to 2.4 seconds and the growth from 1.2 to 2.2, so the group
        // lasts 2.4 seconds.
        group.Insert(0.75f, tweens.ShakeRotation(padlock, 1.65f, shake));
        group.Insert(1.2f, tweens.Scale(padlock, 1.2f, 1.0f).SetEase(Ease::Linear));
        if (AudioManager* audio = AudioManager::Instance()) audio->SFXParticlesToPadlock();
        co_await group;
    }
    co_await Seconds(0.1);
    if (!pattern) co_return;

    if (AudioManager* audio = AudioManager::Instance()) audio->SFXUnlockPattern();
    if (whiteFlash) {
        whiteFlash->color = Color{1.0f, 1.0f, 1.0f, 0.75f};
        TweenAlpha(*whiteFlash, 0.0f, 0.2f);
    }
    if (pattern->lockImage) pattern->lockImage->gameObject().SetActive(false);
    // Needed when the button was only recorded for unlocking. It must precede SyncFromState and
    // the idle animation, whose search for the focus passes over locked patterns.
    if (pattern->state != nullptr) pattern->state->unlocked = true;
    pattern->SyncFromState();
    if (Transform* group = SunbeamsGroup()) {
        // Shrinks the group from scale 2 to its present scale. The group is activated by the idle
        // animation started below, in the same step.
        tweens.Scale(*group, group->localScale(), 1.2f).From(Vec3(2.0f)).SetEase(Ease::OutCubic);
    }
    AttachUnlockEffect(*pattern);
    StartIdleAnimationForCurrentUnlockedPattern();
    // Hidden in the step that lit it: the reveal shows the padlock going, not a flash.
    if (whiteFlash) whiteFlash->gameObject().SetActive(false);
    co_await Seconds(1.5);
}

}  // namespace kivo
