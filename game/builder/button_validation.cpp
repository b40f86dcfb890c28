/*
 * Slides a confirmation button out from behind a main button and back in again. A press first
 * raises the shared closing event, which comes back to this panel through CloseExtension as well,
 * and then either leaves the closing to run or takes it over with an opening. Both directions stop
 * the running tweens first, and isExtended and the hidden state change only when a slide has
 * ended, apart from the reset on a closing press.
 */
#include "game/builder/button_validation.h"

#include "engine/tween/tween_manager.h"
#include "engine/ui/selectable.h"
#include "engine/ui/ui_tweens.h"
#include "game/audio/audio_manager.h"
#include "game/builder/extend_listener.h"

namespace kivo {

void ButtonValidation::Awake() {
    if (targetImage) upSprite = targetImage->sprite();
    // The handler holds a bare this, so OnDestroy has to remove it under the same key.
    ExtendListener::CloseExtensions.Add(this, [this] { CloseExtension(); });
    if (validationBtn) {
        validationBtnClosed = validationBtn->transform().localPosition();
        // With the default offset of 75, a button placed at x = 10 opens to x = 85.
        validationBtnOpen = validationBtnClosed + Vec3(validationBtnOffset, 0.0f, 0.0f);
        validationBtn->SetActive(false);
    }
    if (validationBG) {
        validationBG->rectTransform()->SetSizeDelta(closedWidth);
        validationBG->gameObject().SetActive(false);
    }
}

void ButtonValidation::OnDestroy() { ExtendListener::CloseExtensions.Remove(this); }

void ButtonValidation::KillTweens() {
    TweenManager& tweens = gameObject().world().Service<TweenManager>();
    if (validationBG) tweens.Kill(&validationBG->gameObject());
    if (validationBtn) tweens.Kill(validationBtn.Get());
}

// Runs at the end of the closing slide, so that strip and button stay visible while they move.
void ButtonValidation::FinishClosing() {
    if (validationBG) validationBG->gameObject().SetActive(false);
    if (validationBtn) validationBtn->SetActive(false);
    isExtended = false;
    if (targetImage) targetImage->SetSprite(upSprite);
}

void ButtonValidation::DoExtension() {
    if (AudioManager* audio = AudioManager::Instance()) audio->SFXgenericBtn();
    // Every panel starts closing, this one too; an opening below takes this one over again.
    if (ExtendListener* listener = ExtendListener::Instance()) listener->Close();
    // The Close() above has already started this panel's closing, so a second press only clears
    // the flag.
    if (isExtended) {
        isExtended = false;
        return;
    }
    if (!validationBG || !validationBtn) return;
    KillTweens();
    if (auto* control = validationBtn->GetComponent<Selectable>()) control->interactable = true;
    validationBtn->SetActive(true);
    validationBG->gameObject().SetActive(true);
    if (targetImage) targetImage->SetSprite(downSprite);
    TweenSizeDelta(*validationBG->rectTransform(), extendedWidth, kSlideSeconds).SetEase(Ease::InOutCubic);
    gameObject()
        .world()
        .Service<TweenManager>()
        .LocalMove(validationBtn->transform(), validationBtnOpen, kSlideSeconds)
        .SetEase(Ease::InOutCubic)
        .OnComplete([self = Ref<ButtonValidation>(this)] {
            // Set only at the end of the slide: a press during the slide finds false and starts
            // the opening again.
            if (self) self->isExtended = true;
        });
}

void ButtonValidation::CloseExtension() {
    if (!validationBG || !validationBtn) return;
    KillTweens();
    gameObject()
        .world()
        .Service<TweenManager>()
        .LocalMove(validationBtn->transform(), validationBtnClosed, kSlideSeconds)
        .SetEase(Ease::InCubic);
    TweenSizeDelta(*validationBG->rectTransform(), closedWidth, kSlideSeconds)
        .SetEase(Ease::InCubic)
        .OnComplete([self = Ref<ButtonValidation>(this)] {
            if (self) self->FinishClosing();
        });
}

}  // namespace kivo
