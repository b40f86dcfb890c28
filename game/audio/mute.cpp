#include "game/audio/mute.h"

#include "engine/store/preferences.h"
#include "game/audio/audio_manager.h"

namespace kivo {

void Mute::Start() {
    _muteBtn = gameObject().GetComponent<Button>();
    _muteImg = gameObject().GetComponent<Image>();
    if (_muteImg) soundOnSprite_ = _muteImg->sprite();
    if (_muteBtn) {
        _muteBtn->onClick.AddListener([self = Ref<Mute>(this)] {
            if (self) self->ToggleAudio();
        });
    }
    Preferences& preferences = Preferences::Instance();
    if (!preferences.HasKey(_mutePref)) return;
    if (AudioManager* audio = AudioManager::Instance()) audio->Mute = preferences.GetInt(_mutePref) == 1;
    StartCoroutine(UpdateMenu());
}

void Mute::ToggleAudio() {
    AudioManager* audio = AudioManager::Instance();
    if (audio == nullptr) return;
    audio->Mute = !audio->Mute;
    Preferences& preferences = Preferences::Instance();
    preferences.SetInt(_mutePref, audio->Mute ? 1 : 0);
    // Saved at once, so the choice survives the app being closed from the task list; a failed
    // save is logged by the store and the flag stays in memory for the next one.
    static_cast<void>(preferences.Save());
    StartCoroutine(UpdateMenu());
    StartCoroutine(ToggleButtonInteraction());
}

Routine Mute::UpdateMenu() {
    co_await EndOfFrame();
    AudioManager* audio = AudioManager::Instance();
    if (audio == nullptr) co_return;
    if (audio->Mute) {
        audio->StopMenuMusic();
        audio->AmbienceStop();
    } else if (closeGalleryBtn && closeGalleryBtn->activeInHierarchy()) {
        audio->AmbiencePersonligSamling();
    } else {
        audio->PlayMenuMusic();
    }
    if (_muteImg) _muteImg->SetSprite(audio->Mute ? audio_off : soundOnSprite_);
}

Routine Mute::ToggleButtonInteraction() {
    if (!_muteBtn) co_return;
    _muteBtn->interactable = false;
    co_await Seconds(kLockSeconds);
    if (_muteBtn) _muteBtn->interactable = true;
}

}  // namespace kivo
