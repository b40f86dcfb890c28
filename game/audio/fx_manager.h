#pragma once

#include <cstdint>
#include <vector>

#include "engine/core/game_object.h"
#include "engine/core/object.h"
#include "engine/core/routine.h"
#include "engine/core/transform.h"
#include "engine/core/world.h"
#include "engine/math/types.h"
#include "engine/render/particle_system.h"
#include "game/frame/singleton.h"

namespace kivo {

class AudioManager;

// The particle effects and validation error markers of one scene. The three effects are made
// once at start and moved to where they are wanted; the markers are a pool, one per peg.
class FXManager : public Singleton<FXManager> {
public:
    Template validationErrorPrefab;
    Ref<Transform> errorContainer;
    Template puffFxPrefab;
    Template secretPrefab;
    Template pickupStarPrefab;
    Ref<ParticleSystem> puff;
    Ref<ParticleSystem> secret;
    Ref<ParticleSystem> pickupStar;
    std::int32_t numberOfErrors = 0;
    std::int32_t curError = 0;
    std::vector<Ref<GameObject>> errorArray;

    void PrepareValidationError(std::int32_t num);
    void PlaceValidationError(const Vec3& pos);
    void RemoveErrors(float delay);

    void DoPuffFX(const Vec3& pos);
    void DoSecretFX(const Vec3& pos);
    void StopSecretFX();
    void PickupStarFX(const Vec3& pos);

protected:
    void Start() override;

private:
    Ref<ParticleSystem> CreateStopped(const Template& prefab);
    void PlayAt(const Ref<ParticleSystem>& effect, const Vec3& pos, void (AudioManager::*sound)());
    Routine RemoveErrorsRoutine(float delay);
};

}  // namespace kivo
