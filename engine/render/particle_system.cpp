/*
 * Simulates particles on the CPU, one Advance per world update. Each step first ages and moves the
 * live particles, then emits new ones for the stretch of play time it covers, splitting that
 * stretch where a looping play wraps. Play resets the list, the clock, the debt and the random
 * sequence together, which is what makes plays repeatable.
 */
#include "engine/render/particle_system.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "engine/core/game_object.h"
#include "engine/core/world.h"
#include "engine/math/interpolation.h"
#include "engine/render/render_system.h"

namespace kivo {
namespace {

constexpr float kGravity = 9.81f;
// A play shorter than this would start over without end within one frame.
constexpr float kShortestDuration = 1e-3f;

Color LerpColor(const Color& a, const Color& b, float t) {
    return {Lerp(a.r, b.r, t), Lerp(a.g, b.g, t), Lerp(a.b, b.b, t), Lerp(a.a, b.a, t)};
}

// A direction within halfAngle degrees of axis, spread evenly over that cap of the sphere.
Vec3 RandomDirectionInCone(Random& random, const Vec3& axis, float halfAngleDegrees) {
    // Equal steps of the cosine cover equal areas of a sphere, so drawing the cosine rather than
    // the angle avoids crowding at the axis. 180 degrees gives −1, the whole sphere; 0 gives 1,
    // the axis alone.
    const float minCos = std::cos(glm::radians(std::clamp(halfAngleDegrees, 0.0f, 180.0f)));
    const float cosTheta = random.Range(minCos, 1.0f);
    const float sinTheta = std::sqrt(std::max(0.0f, 1.0f - cosTheta * cosTheta));
    const float phi = random.Range(0.0f, 2.0f * std::numbers::pi_v<float>);
    const Vec3 w = glm::length(axis) > 0.0f ? glm::normalize(axis) : Vec3(0, 1, 0);
    // The helper must not be nearly parallel to w, or the cross product would shrink towards zero
    // and could not be normalized.
    const Vec3 helper = std::abs(w.x) < 0.9f ? Vec3(1, 0, 0) : Vec3(0, 1, 0);
    const Vec3 u = glm::normalize(glm::cross(helper, w));
    const Vec3 v = glm::cross(w, u);
    return (u * std::cos(phi) + v * std::sin(phi)) * sinTheta + w * cosTheta;
}

}  // namespace

void ParticleSystem::Play() {
    particles_.clear();
    particles_.reserve(static_cast<std::size_t>(std::max(maxParticles, 0)));
    random_.Seed(randomSeed);
    time_ = 0.0f;
    emissionDebt_ = 0.0f;
    playing_ = true;
    emitting_ = true;
}

void ParticleSystem::Stop(bool clear) {
    playing_ = false;
    emitting_ = false;
    if (clear) Clear();
}

void ParticleSystem::OnEnable() {
    gameObject().world().Service<RenderSystem>().Add(*this);
    if (playOnAwake) Play();
}

void ParticleSystem::OnDisable() {
    gameObject().world().Service<RenderSystem>().Remove(*this);
    Stop(true);
}

void ParticleSystem::Update() { Advance(gameObject().world().deltaTime()); }

void ParticleSystem::Advance(float seconds) {
    // Ageing comes first so that particles emitted in this step start at age 0 and are not moved
    // until the next.
    AgeParticles(seconds);
    const float cycle = std::max(duration, kShortestDuration);
    float end = time_ + seconds;
    // With a looping duration of 1, time 0.9 and a step of 0.3, this emits over 0.9 to 1, then
    // wraps and emits over 0 to 0.2.
    while (emitting_) {
        EmitOverInterval(time_, std::min(end, cycle));
        if (end < cycle) {
            time_ = end;
        } else if (loop) {
            end -= cycle;
            time_ = 0.0f;
            continue;
        } else {
            time_ = cycle;
            emitting_ = false;
        }
        break;
    }
    if (playing_ && !emitting_ && particles_.empty()) playing_ = false;
}

void ParticleSystem::EmitOverInterval(float from, float to) {
    for (const Burst& burst : bursts) {
        // The interval is half open, so a burst on the border of two steps fires once, and one at
        // or after the play's end never fires.
        if (burst.time >= from && burst.time < to) Emit(burst.count);
    }
    // At 10 a second and steps of 0.25, the debt reaches 2.5, emits 2 and keeps 0.5; the next step
    // reaches 3 and emits 3.
    emissionDebt_ += (to - from) * std::max(rateOverTime, 0.0f);
    const float whole = std::floor(emissionDebt_);
    emissionDebt_ -= whole;
    Emit(static_cast<int>(whole));
}

void ParticleSystem::Emit(int count) {
    const Transform& origin = transform();
    const Vec3 direction = origin.TransformDirection(emitDirection);
    // Particles beyond the maximum are dropped, not owed to a later step.
    for (int i = 0; i < count && particleCount() < maxParticles; ++i) {
        const Vec3 offset(random_.Range(-0.5f, 0.5f) * emitBoxSize.x, random_.Range(-0.5f, 0.5f) * emitBoxSize.y,
                          random_.Range(-0.5f, 0.5f) * emitBoxSize.z);
        Particle particle;
        particle.position = origin.TransformPoint(offset);
        particle.velocity = RandomDirectionInCone(random_, direction, coneAngle) * startSpeed;
        particle.lifetime = std::max(startLifetime, kShortestDuration);
        particle.size = startSize;
        particle.color = startColor;
        particles_.push_back(particle);
    }
}

void ParticleSystem::AgeParticles(float seconds) {
    for (std::size_t i = 0; i < particles_.size();) {
        Particle& particle = particles_[i];
        particle.age += seconds;
        if (particle.age >= particle.lifetime) {
            // The last particle fills the gap, so order is not kept; i stays put so that the moved
            // one is aged too.
            particle = particles_.back();
            particles_.pop_back();
            continue;
        }
        particle.velocity.y -= kGravity * gravityModifier * seconds;
        particle.position += particle.velocity * seconds;
        const float t = particle.age / particle.lifetime;
        particle.size = Lerp(startSize, endSize, t);
        particle.color = LerpColor(startColor, endColor, t);
        ++i;
    }
}

}  // namespace kivo
