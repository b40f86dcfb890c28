#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "tools/soundsynth/sound_recipe.h"

namespace kivo {

inline constexpr int kSoundSampleRate = 44100;
inline constexpr double kPi = 3.14159265358979323846;
inline constexpr double kTwoPi = 2.0 * kPi;

// Seeded and platform-independent, so a recipe renders to the same samples everywhere.
class SoundRandom {
public:
    explicit SoundRandom(std::uint64_t seed) : state_(seed) {}

    std::uint64_t Next();
    double Uniform();  // [0, 1)
    double Signed();   // [-1, 1)

private:
    std::uint64_t state_;
};

// One cycle of a wave with no partials above ceilingHz at the given fundamental, so high notes do
// not alias. Tables are built once and shared between threads.
const std::vector<float>& WaveTable(SoundWave wave, double fundamentalHz, double ceilingHz);
// phase in cycles, any value.
double ReadWaveTable(const std::vector<float>& table, double phase);

// Two-pole state-variable filter (trapezoidal form: stable while the cutoff moves).
class StateVariableFilter {
public:
    void Tune(double cutoffHz, double resonance);
    // The band output is scaled to unit gain at the cutoff.
    double Process(double input, NoiseFilter response);

private:
    double g_ = 0.0, k_ = 1.414, a1_ = 0.0, a2_ = 0.0, a3_ = 0.0;
    double ic1_ = 0.0, ic2_ = 0.0;
};

// White noise to -3 dB per octave (Kellet's three-pole approximation).
class PinkFilter {
public:
    double Process(double white);

private:
    double b0_ = 0.0, b1_ = 0.0, b2_ = 0.0;
};

// White noise to -6 dB per octave, leaky so it cannot drift.
class BrownFilter {
public:
    double Process(double white);

private:
    double level_ = 0.0;
};

// Removes a constant offset: one-pole high-pass near 20 Hz.
class DcBlocker {
public:
    double Process(double input);

private:
    double previousInput_ = 0.0, previousOutput_ = 0.0;
};

// A small room: parallel damped combs into series all-passes, one set per side with spread
// delays so stereo sounds wide.
class Reverb {
public:
    explicit Reverb(double size);

    // Seconds until the tail has fallen by 60 dB.
    double TailSeconds() const;
    // The wet signal of one input sample, left and right.
    std::array<double, 2> Process(double input);

private:
    struct Comb {
        std::vector<double> buffer;
        std::size_t position = 0;
        double store = 0.0;
    };
    struct AllPass {
        std::vector<double> buffer;
        std::size_t position = 0;
    };
    static double Run(Comb& comb, double input, double feedback, double damping);
    static double Run(AllPass& allPass, double input);

    double feedback_;
    std::array<std::array<Comb, 4>, 2> combs_;
    std::array<std::array<AllPass, 2>, 2> allPasses_;
};

}  // namespace kivo
