/*
 * Holds the scene's light state and passes each switch on. ToggleLight flips isLightOn, then
 * brings the camera's glow, the registered listeners and the listeners under the two roots into
 * line with it.
 */
#include "game/light/light_control.h"

#include "engine/core/game_object.h"
#include "engine/render/camera.h"
#include "engine/render/glow_effect.h"
#include "game/audio/audio_manager.h"

namespace kivo {

void LightControl::Awake() { current_ = this; }

// At Start rather than Awake: the scene's camera may be enabled after this object is created.
void LightControl::Start() { HandleHighQualitGlowEffectOnMainCameraIfRequired(); }

void LightControl::OnDestroy() {
    // A newer control may have taken the slot in its own Awake; it must not be cleared by the
    // older one's end.
    if (current_ == this) current_ = nullptr;
    Singleton<LightControl>::OnDestroy();
}

LightControl* LightControl::Find() { return current_.Get(); }

void LightControl::ToggleLight(bool silently) {
    if (!silently) {
        if (AudioManager* audio = AudioManager::Instance()) audio->SfxToggleLight();
    }
    // Flipped before the calls below, which all read the new value.
    isLightOn = !isLightOn;
    HandleHighQualitGlowEffectOnMainCameraIfRequired();
    for (const Ref<LightBehaviour>& listener : lightBehaviours) {
        if (listener) listener->ToggleLight(isLightOn);
    }
    // A listener that is both registered and under a root is called twice; each call passes the
    // state rather than a flip, so both ask for the same look.
    if (root) ToggleLightForChildren(*root);
    if (uiRoot) ToggleLightForChildren(*uiRoot);
}

void LightControl::ToggleLightForChildren(Transform& parent) {
    for (LightBehaviour* listener : parent.gameObject().GetComponentsInChildren<LightBehaviour>()) {
        listener->ToggleLight(isLightOn);
    }
}

void LightControl::HandleHighQualitGlowEffectOnMainCameraIfRequired() {
    Camera* camera = Camera::main();
    GlowEffect* glow = camera != nullptr ? camera->gameObject().GetComponent<GlowEffect>() : nullptr;
    if (glow != nullptr) glow->SetEnabled(!isLightOn);
}

}  // namespace kivo
