#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <vector>

#include "engine/core/component.h"
#include "engine/math/color.h"
#include "engine/math/random.h"
#include "engine/math/types.h"
#include "engine/render/material.h"

namespace kivo {

// One particle, in world space.
struct Particle {
    Vec3 position{0.0f};
    Vec3 velocity{0.0f};
    float age = 0.0f;
    float lifetime = 1.0f;
    float size = 0.1f;
    Color color;
};

// CPU particles, drawn as camera-facing squares of their size and colour (times the material's).
// A play lasts `duration` seconds, emitting `rateOverTime` particles a second and each burst
// at its time; a looping system starts over at the end. Particles live in world space, so
// moving the system leaves the ones already out where they are. The same seed gives the same
// particles on every play.
class ParticleSystem : public Behaviour {
public:
    struct Burst {
        float time = 0.0f;
        int count = 0;
    };

    float duration = 1.0f;
    bool loop = false;
    // Plays from the beginning whenever its object becomes active.
    bool playOnAwake = true;
    float startLifetime = 1.0f;
    float startSpeed = 1.0f;
    float startSize = 0.1f;
    float endSize = 0.1f;
    Color startColor{1.0f, 1.0f, 1.0f, 1.0f};
    Color endColor{1.0f, 1.0f, 1.0f, 1.0f};
    // Multiplies a fall of 9.81 units per second squared along −y.
    float gravityModifier = 0.0f;
    float rateOverTime = 10.0f;
    std::vector<Burst> bursts;
    int maxParticles = 100;
    // Particles start anywhere in this box about the system (its own axes) and fly off within
    // coneAngle degrees of emitDirection; 180 sends them every way.
    Vec3 emitBoxSize{0.0f};
    Vec3 emitDirection{0.0f, 1.0f, 0.0f};
    float coneAngle = 180.0f;
    std::uint32_t randomSeed = 1;
    std::shared_ptr<Material> material;

    // Starts over: the live particles go and emission starts from time 0.
    void Play();
    // Emission ends; the particles out finish their lives unless clear is set.
    void Stop(bool clear = false);
    void Clear() { particles_.clear(); }

    // From Play until Stop, or until a play that does not loop has ended and its last particle died.
    bool isPlaying() const { return playing_; }
    bool isEmitting() const { return emitting_; }
    float time() const { return time_; }
    int particleCount() const { return static_cast<int>(particles_.size()); }
    std::span<const Particle> particles() const { return particles_; }

protected:
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

private:
    void Advance(float seconds);
    void EmitOverInterval(float from, float to);
    void Emit(int count);
    void AgeParticles(float seconds);

    std::vector<Particle> particles_;
    Random random_{1};
    float time_ = 0.0f;
    float emissionDebt_ = 0.0f;  // fractional particles owed by the rate
    bool playing_ = false;
    bool emitting_ = false;
};

}  // namespace kivo
