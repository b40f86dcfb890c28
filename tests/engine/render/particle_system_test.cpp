/*
 * Plays a small burst of particles in a World stepped by fixed frames and checks counts, timing
 * and motion. The fixture builds an object that stays idle until Play; tests adjust its public
 * settings, start it and advance with Frames. Emission and particle life end at different times:
 * emission lasts 0.3 s and a particle 0.5 s, so isEmitting turns false before isPlaying does.
 */
#include "engine/render/particle_system.h"

#include <gtest/gtest.h>

#include "engine/core/world.h"

namespace kivo {
namespace {

constexpr float kFrame = 0.02f;

// A puff: one burst of 12 that lives half a second.
class ParticleSystemTest : public testing::Test {
protected:
    ParticleSystemTest() {
        world.BeginConstruction();
        GameObject* object = world.CreateGameObject("puff");
        puff = object->AddComponent<ParticleSystem>();
        puff->rateOverTime = 0.0f;
        puff->bursts = {{0.0f, 12}};
        puff->startLifetime = 0.5f;
        puff->duration = 0.3f;
        // Set before EndConstruction, so the puff is still idle when a test begins.
        puff->playOnAwake = false;
        world.EndConstruction();
        world.Step(kFrame);  // Start
    }

    void Frames(int count) {
        for (int i = 0; i < count; ++i) world.Step(kFrame);
    }

    World world;
    ParticleSystem* puff;
};

TEST_F(ParticleSystemTest, APlayBurstsAndEndsWhenItsLastParticleDies) {
    EXPECT_FALSE(puff->isPlaying());
    puff->Play();
    EXPECT_TRUE(puff->isPlaying());
    Frames(1);
    EXPECT_EQ(puff->particleCount(), 12);
    Frames(15);  // 0.32 s: emission is over, the particles still fly
    EXPECT_FALSE(puff->isEmitting());
    EXPECT_TRUE(puff->isPlaying());
    EXPECT_EQ(puff->particleCount(), 12);
    Frames(10);  // past their half second
    EXPECT_EQ(puff->particleCount(), 0);
    EXPECT_FALSE(puff->isPlaying());
}

TEST_F(ParticleSystemTest, PlayStartsOverFromTheBeginning) {
    puff->Play();
    Frames(5);
    puff->transform().SetPosition(Vec3(3, 0, 0));
    puff->Play();
    EXPECT_EQ(puff->particleCount(), 0);
    EXPECT_EQ(puff->time(), 0.0f);
    Frames(1);
    ASSERT_EQ(puff->particleCount(), 12);
    // Particles left from the first play would sit near x = 0, so these come from the new burst at
    // the moved object.
    for (const Particle& particle : puff->particles()) EXPECT_NEAR(particle.position.x, 3.0f, 0.1f);
}

TEST_F(ParticleSystemTest, StopEndsPlayingAtOnceAndClearRemovesTheParticles) {
    puff->Play();
    Frames(1);
    puff->Stop();
    EXPECT_FALSE(puff->isPlaying());
    EXPECT_EQ(puff->particleCount(), 12);  // they finish their lives
    Frames(30);
    EXPECT_EQ(puff->particleCount(), 0);

    puff->Play();
    Frames(1);
    puff->Stop(true);
    EXPECT_EQ(puff->particleCount(), 0);
}

TEST_F(ParticleSystemTest, ALoopingSystemEmitsAtItsRateAndBurstsEveryCycle) {
    puff->loop = true;
    puff->rateOverTime = 50.0f;
    // Room for 1000 and a life of 10 s keep the cap and deaths out of the count, which is then 50
    // + 48 = 98.
    puff->maxParticles = 1000;
    puff->startLifetime = 10.0f;
    puff->Play();
    Frames(50);  // one second: 50 from the rate (give or take the one still owed), bursts at 0, 0.3, 0.6 and 0.9 s
    EXPECT_NEAR(puff->particleCount(), 50 + 4 * 12, 1);
    EXPECT_TRUE(puff->isPlaying());
    EXPECT_TRUE(puff->isEmitting());
}

TEST_F(ParticleSystemTest, NeverMoreThanMaxParticles) {
    puff->maxParticles = 5;
    puff->Play();
    // The burst of 12 is cut to the cap.
    Frames(1);
    EXPECT_EQ(puff->particleCount(), 5);
}

TEST_F(ParticleSystemTest, ParticlesFlyFallFadeAndGrowOverTheirLives) {
    puff->bursts = {{0.0f, 1}};
    puff->startSpeed = 2.0f;
    puff->coneAngle = 0.0f;  // straight along emitDirection, +y
    puff->gravityModifier = 1.0f;
    puff->startSize = 0.1f;
    puff->endSize = 0.3f;
    puff->endColor = Color{1, 1, 1, 0};
    puff->Play();
    Frames(1);
    // The emitting frame adds no age, so 12 more frames give 0.24 s, 0.48 of the life: size 0.1 +
    // 0.2 × 0.48 = 0.196 and alpha 0.52. Gravity has already turned the speed to 2 − 9.81 × 0.24 ≈
    // −0.35, though the particle is still above its start.
    Frames(12);  // 0.24 s old: half its life
    ASSERT_EQ(puff->particleCount(), 1);
    const Particle& particle = puff->particles()[0];
    EXPECT_NEAR(particle.velocity.y, 2.0f - 9.81f * 0.24f, 1e-3f);
    EXPECT_GT(particle.position.y, 0.0f);
    EXPECT_NEAR(particle.size, 0.1f + 0.2f * 0.48f, 1e-3f);
    EXPECT_NEAR(particle.color.a, 1.0f - 0.48f, 1e-3f);
}

TEST_F(ParticleSystemTest, PlayOnAwakePlaysWheneverTheObjectBecomesActive) {
    puff->playOnAwake = true;
    puff->gameObject().SetActive(false);
    EXPECT_FALSE(puff->isPlaying());
    // Activation alone starts the play, before a frame is stepped.
    puff->gameObject().SetActive(true);
    EXPECT_TRUE(puff->isPlaying());
    Frames(1);
    EXPECT_EQ(puff->particleCount(), 12);
}

TEST_F(ParticleSystemTest, TheSameSeedGivesTheSameParticles) {
    puff->Play();
    Frames(3);
    const std::vector<Particle> first(puff->particles().begin(), puff->particles().end());
    // Play restarts the random sequence as well, which is why the velocities can be compared
    // exactly.
    puff->Play();
    Frames(3);
    ASSERT_EQ(puff->particleCount(), static_cast<int>(first.size()));
    for (std::size_t i = 0; i < first.size(); ++i) EXPECT_EQ(puff->particles()[i].velocity, first[i].velocity);
}

}  // namespace
}  // namespace kivo
