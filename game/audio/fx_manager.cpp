/*
 * Makes the scene's particle effects once, stopped, and replays each by moving it to a position
 * while the audio manager plays a matching sound. The validation markers form a pool:
 * PrepareValidationError rebuilds it, PlaceValidationError hands the markers out in turn through
 * curError, and RemoveErrors moves them back to the origin after a delay. Removal neither destroys
 * markers nor resets curError, so the next placement carries on from the slot it had reached.
 */
#include "game/audio/fx_manager.h"

#include <algorithm>

#include "engine/core/scene.h"
#include "game/audio/audio_manager.h"

namespace kivo {

// secret and pickupStar stay null when their scene is not loaded at this moment; PlayAt and
// StopSecretFX accept that.
void FXManager::Start() {
    puff = CreateStopped(puffFxPrefab);
    SceneManager& scenes = gameObject().world().scenes();
    if (scenes.IsLoaded("MainMenu")) secret = CreateStopped(secretPrefab);
    if (scenes.IsLoaded("Builder")) pickupStar = CreateStopped(pickupStarPrefab);
}

// Gives null when the template is empty, the instance fails or its root has no ParticleSystem.
Ref<ParticleSystem> FXManager::CreateStopped(const Template& prefab) {
    if (!prefab) return nullptr;
    GameObject* instance = gameObject().world().Instantiate(prefab, Vec3(0.0f), kIdentityRotation);
    ParticleSystem* effect = instance != nullptr ? instance->GetComponent<ParticleSystem>() : nullptr;
    if (effect != nullptr) effect->Stop(true);
    return effect;
}

// The sound comes before the effect check, so it is still played when the effect is null.
void FXManager::PlayAt(const Ref<ParticleSystem>& effect, const Vec3& pos, void (AudioManager::*sound)()) {
    if (AudioManager* audio = AudioManager::Instance()) (audio->*sound)();
    if (!effect) return;
    effect->transform().SetPosition(pos);
    effect->Play();
}

void FXManager::DoPuffFX(const Vec3& pos) { PlayAt(puff, pos, &AudioManager::SFXpuff); }

void FXManager::DoSecretFX(const Vec3& pos) { PlayAt(secret, pos, &AudioManager::SFXfanfareLong); }

void FXManager::StopSecretFX() {
    if (secret) secret->Stop();
}

void FXManager::PickupStarFX(const Vec3& pos) { PlayAt(pickupStar, pos, &AudioManager::SFXfanfare); }

void FXManager::PrepareValidationError(std::int32_t num) {
    // The old pool goes: its markers would otherwise stay in view where they were last placed.
    for (const Ref<GameObject>& marker : errorArray) Destroy(marker.Get());
    errorArray.clear();
    // A negative count becomes zero, as the cast to size_t below would turn it into a huge
    // reservation.
    numberOfErrors = std::max(num, 0);
    curError = 0;
    if (!validationErrorPrefab) return;
    World& world = gameObject().world();
    errorArray.reserve(static_cast<std::size_t>(numberOfErrors));
    for (std::int32_t index = 0; index < numberOfErrors; ++index) {
        errorArray.emplace_back(
            world.Instantiate(validationErrorPrefab, Vec3(0.0f), kIdentityRotation, errorContainer.Get()));
    }
}

void FXManager::PlaceValidationError(const Vec3& pos) {
    if (errorArray.empty()) return;
    // All markers used: wrap around and reuse the pool from its start.
    if (curError >= static_cast<std::int32_t>(errorArray.size()) || curError < 0) curError = 0;
    // A marker that no longer exists is skipped but still uses up its turn.
    if (GameObject* marker = errorArray[static_cast<std::size_t>(curError)].Get()) marker->transform().SetPosition(pos);
    ++curError;
}

void FXManager::RemoveErrors(float delay) { StartCoroutine(RemoveErrorsRoutine(delay)); }

// The pool is read after the wait, so markers prepared in the meantime are moved too.
Routine FXManager::RemoveErrorsRoutine(float delay) {
    co_await Seconds(delay);
    for (const Ref<GameObject>& marker : errorArray) {
        if (marker) marker->transform().SetPosition(Vec3(0.0f));
    }
}

}  // namespace kivo
