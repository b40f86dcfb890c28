/*
 * Turns one pattern's shared state into what its button shows and does. SetState stores the state
 * and SyncFromState applies it: the padlock and the tap handler at once, the sprites and colours
 * from a coroutine that waits for the pattern atlas. A tap then follows the state's unlocked flag,
 * either into one of two builders or to a shake with a sound. The transforms read in Awake are the
 * rest pose that ResetPadlockTransform returns to, so Awake has to run before anything moves them.
 */
#include "game/islands/selectable_pattern.h"

#include <algorithm>
#include <string_view>

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/tween/tween_manager.h"
#include "game/audio/audio_manager.h"
#include "game/frame/public_static_vars.h"
#include "game/islands/content_container.h"
#include "game/islands/island_controller.h"
#include "game/islands/select_pattern_ui_controller.h"
#include "game/islands/sprite_extraction.h"
#include "game/scene_flow/ui_navigation.h"

namespace kivo {
namespace {

// A locked pattern shows its silhouette in a soft white: light and readable on the screen's
// backdrop, never a dark shape lost on a dark island.
constexpr Color kLocked{1.0f, 1.0f, 1.0f, 0.8f};

// Erasing at the found place and searching on from there also catches copies that stand back to
// back. The part must not be empty, since an empty one is found again at the same place forever.
void RemoveAll(std::string& text, std::string_view part) {
    for (auto at = text.find(part); at != std::string::npos; at = text.find(part, at)) text.erase(at, part.size());
}

ShakeOptions Shake(Vec3 strength, int updateEveryNthFrame) {
    ShakeOptions options;
    options.strength = strength;
    options.updateEveryNthFrame = updateEveryNthFrame;
    return options;
}

}  // namespace

void SelectablePattern::Awake() {
    originalScale = transform().localScale();
    if (lockImage) {
        const Transform& padlock = lockImage->transform();
        originalPadlockLocalPosition = padlock.localPosition();
        originalPadlockRotation = padlock.rotation();
        originalPadlockLocalScale = padlock.localScale();
    }
    selectPatternUIController = World::Current().FindObjectOfType<SelectPatternUIController>(true);
}

Button* SelectablePattern::GetButton() const { return gameObject().GetComponent<Button>(); }

void SelectablePattern::SetState(std::shared_ptr<SelectablePatternState> newState) {
    // Repeats Awake's search for a state that arrives while the controller is still unset; without
    // it GetIndex answers −1.
    if (!selectPatternUIController) {
        selectPatternUIController = World::Current().FindObjectOfType<SelectPatternUIController>(true);
    }
    state = std::move(newState);
    SyncFromState();
}

void SelectablePattern::SyncFromState() {
    if (state == nullptr) return;
    if (lockImage) lockImage->gameObject().SetActive(!state->unlocked);
    // A setup from an earlier sync may still be waiting for the atlas; stopping it leaves one
    // routine to dress the button.
    StopCoroutine(spriteSetup_);
    spriteSetup_ = StartCoroutine(SetupSprites());
    if (Button* button = GetButton()) {
        // One button is synced many times, so the old listeners go first; otherwise a single tap
        // would run OnTap once per sync.
        button->onClick.RemoveAllListeners();
        button->onClick.AddListener([pattern = Ref<SelectablePattern>(this)] {
            if (pattern) pattern->OnTap();
        });
    }
}

Routine SelectablePattern::SetupSprites() {
    while (!PublicStaticVars::patternAtlasReady) co_await NextFrame();
    SpriteExtraction* sprites = SpriteExtraction::Instance();
    // The state is read only after the wait, so changes made to it while the atlas was loading
    // still count.
    if (sprites == nullptr || state == nullptr) co_return;
    const std::string spritePath = state->spritePath.value_or("");
    if (patternImage) {
        patternImage->SetSprite(sprites->GetSprite(spritePath));
        // The silhouette lies over the picture as an override, so the picture keeps its own sprite
        // and unlocking needs only the override cleared.
        patternImage->SetOverrideSprite(state->unlocked ? nullptr : sprites->GetSilhouetteSprite(spritePath));
        patternImage->SetNativeSize();
    }
    UpdateColorsFromState();
    std::shared_ptr<Sprite> glow = sprites->GetPatternGlowSprite(spritePath);
    if (!glowImage) co_return;
    if (glow != nullptr) {
        glowImage->SetSprite(glow);
        glowImage->SetNativeSize();
    }
    // Without a glow sprite for this pattern the image may still hold an earlier pattern's glow,
    // so it is hidden.
    glowImage->gameObject().SetActive(glow != nullptr && state->completed && !state->useGreyScaleBuilder);
}

void SelectablePattern::UpdateColorsFromState() {
    if (state == nullptr || !patternImage) return;
    // Level 1 leaves the picture its own colours and level 0 blackens it. A completed pattern with
    // useGreyScaleBuilder set gets 0, so it is drawn {0, 0, 0, 1} like an uncompleted one.
    const float level = state->completed && !state->useGreyScaleBuilder ? 1.0f : 0.0f;
    patternImage->color = state->unlocked ? Color{level, level, level, 1.0f} : kLocked;
    // The same buttons show every pack, so a press effect switched off for a locked pattern
    // comes back on for an unlocked one.
    if (scaleOnClick) scaleOnClick->SetEnabled(state->unlocked);
}

// Restores the button's scale along with the padlock's pose; the button's own rotation is left
// alone.
void SelectablePattern::ResetPadlockTransform() {
    if (lockImage) {
        Transform& padlock = lockImage->transform();
        padlock.SetLocalPosition(originalPadlockLocalPosition);
        padlock.SetRotation(originalPadlockRotation);
        padlock.SetLocalScale(originalPadlockLocalScale);
    }
    transform().SetLocalScale(originalScale);
}

std::int32_t SelectablePattern::GetIndex() const {
    if (!selectPatternUIController) return -1;
    const auto& patterns = selectPatternUIController->selectablePatterns;
    const auto found = std::find(patterns.begin(), patterns.end(), this);
    return found != patterns.end() ? static_cast<std::int32_t>(found - patterns.begin()) : -1;
}

std::string SelectablePattern::PatternFileName() const {
    const Sprite* sprite = patternImage ? patternImage->sprite().get() : nullptr;
    // A sprite named "Cat_dark_overlay(Clone)" comes out as "Cat". The result is empty when
    // neither the sprite nor the state gives a name, and OpenInBuilder then stops.
    std::string name = sprite != nullptr ? sprite->name() : state != nullptr ? state->spritePath.value_or("") : "";
    RemoveAll(name, "_dark_overlay");
    RemoveAll(name, "(Clone)");
    return name;
}

void SelectablePattern::OnTap() {
    if (state == nullptr) return;
    if (state->unlocked) {
        OpenInBuilder();
    } else {
        ShakePadlock();
    }
}

void SelectablePattern::OpenInBuilder() {
    const std::string patternFile = PatternFileName();
    if (patternFile.empty()) {
        Log::Error("The pattern button \"" + gameObject().name() + "\" names no pattern.");
        return;
    }
    if (IslandController* island = IslandController::Find()) island->SaveScrollAmount();
    UINavigation* navigation = UINavigation::Instance();
    if (navigation == nullptr) return;
    if (!state->useGreyScaleBuilder) {
        navigation->GoToPatternBuilder(patternFile);
    } else {
        // GoToGrayscaleBuilder is given only the file name; the state travels through this static,
        // which therefore has to be set first.
        PublicStaticVars::grayScalePatternFromIsland = state;
        navigation->GoToGrayscaleBuilder(patternFile);
    }
}

void SelectablePattern::ShakePadlock() {
    TweenManager& tweens = Tweens();
    if (lockImage) {
        Transform& padlock = lockImage->transform();
        // While the padlock is still moving the whole tap is ignored, so neither the button's
        // shakes nor the sound pile up.
        if (tweens.IsTweening(&padlock)) return;
        tweens.ShakeRotation(padlock, 1.0f, Shake({0.0f, 0.0f, 22.0f}, 4));
    }
    tweens.ShakeRotation(transform(), 1.0f, Shake({0.0f, 0.0f, -2.5f}, 4));
    tweens.ShakeScale(transform(), 1.0f, Shake(Vec3(0.05f), 4));
    // The pitch rises with the button's place among its siblings, not with GetIndex: sibling 0
    // plays at 1.0, sibling 2 at 1.2.
    const float pitch = 1.0f + 0.1f * static_cast<float>(transform().GetSiblingIndex());
    if (AudioManager* audio = AudioManager::Instance()) audio->SFXInvalidPatternSelected(pitch);
}

}  // namespace kivo
