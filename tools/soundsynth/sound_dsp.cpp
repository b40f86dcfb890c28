/*
 * Generates and shapes audio one sample at a time: wave tables and seeded random numbers are the
 * sources, and filters, noise colouring, offset removal and a reverb process them. The wave tables
 * are built on first use and then only read, so threads can share them. The filters and the reverb
 * carry state from one sample to the next, so each signal needs its own instance, fed in order. A
 * StateVariableFilter also has to be tuned before its first sample.
 */
#include "tools/soundsynth/sound_dsp.h"

#include <algorithm>
#include <cmath>
#include <map>

namespace kivo {
namespace {

// At the largest count of 64 partials, the highest one still has 32 table entries per cycle, which
// keeps linear interpolation close.
constexpr std::size_t kTableSize = 2048;
// Partial counts with a table each: the nearest one below the limit is close enough.
constexpr std::array<int, 12> kPartialCounts = {1, 2, 3, 4, 6, 8, 12, 16, 24, 32, 48, 64};

// Fourier series weights of the sine terms, with partial counted from 1. They are relative only,
// since BuildTable scales the finished cycle to its peak.
double PartialAmplitude(SoundWave wave, int partial) {
    switch (wave) {
        case SoundWave::Sine:
            return partial == 1 ? 1.0 : 0.0;
        case SoundWave::Triangle:
            if (partial % 2 == 0) return 0.0;
            // Odd partials alternate in sign: 1 gives 1, 3 gives -1/9 and 5 gives 1/25.
            return ((partial / 2) % 2 == 0 ? 1.0 : -1.0) / (partial * partial);
        case SoundWave::Square:
            return partial % 2 == 0 ? 0.0 : 1.0 / partial;
        case SoundWave::Saw:
            return 1.0 / partial;
    }
    return 0.0;
}

std::vector<float> BuildTable(SoundWave wave, int partials) {
    std::vector<double> cycle(kTableSize, 0.0);
    for (int partial = 1; partial <= partials; ++partial) {
        const double amplitude = PartialAmplitude(wave, partial);
        if (amplitude == 0.0) continue;
        // Lanczos smoothing keeps the cut-off series from ringing.
        const double x = kPi * partial / (partials + 1);
        // Dividing by partials + 1 keeps x below pi, so even the last partial keeps some weight.
        // With 3 partials the third has x = 3/4 pi and is scaled by about 0.30.
        const double sigma = partial == 1 ? 1.0 : std::sin(x) / x;
        for (std::size_t i = 0; i < kTableSize; ++i) {
            cycle[i] += amplitude * sigma * std::sin(kTwoPi * partial * static_cast<double>(i) / kTableSize);
        }
    }
    double peak = 0.0;
    for (double sample : cycle) peak = std::max(peak, std::abs(sample));
    std::vector<float> table(kTableSize + 1);
    // Every table peaks at 1, so moving to another partial count does not change the peak level.
    // The peak cannot be zero because partial 1 has weight 1 in each wave.
    for (std::size_t i = 0; i < kTableSize; ++i) table[i] = static_cast<float>(cycle[i] / peak);
    table[kTableSize] = table[0];  // the interpolation reads one past the end
    return table;
}

using TableSet = std::map<std::pair<SoundWave, int>, std::vector<float>>;

TableSet BuildTables() {
    TableSet tables;
    for (SoundWave wave : {SoundWave::Sine, SoundWave::Triangle, SoundWave::Square, SoundWave::Saw}) {
        for (int partials : kPartialCounts) {
            // A sine has no higher partials, so one table serves every pitch.
            if (wave == SoundWave::Sine && partials > 1) break;
            tables.emplace(std::pair{wave, partials}, BuildTable(wave, partials));
        }
    }
    return tables;
}

}  // namespace

// SplitMix64: a counter with a fixed odd step, whose value is then scrambled. Any seed works,
// including 0, and the unsigned overflow is well defined.
std::uint64_t SoundRandom::Next() {
    std::uint64_t z = (state_ += 0x9e3779b97f4a7c15ULL);
    z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ULL;
    z = (z ^ (z >> 27)) * 0x94d049bb133111ebULL;
    return z ^ (z >> 31);
}

// Keeps the top 53 bits, as many as a double holds exactly, so the largest result stays just below
// 1.
double SoundRandom::Uniform() { return static_cast<double>(Next() >> 11) * 0x1.0p-53; }

double SoundRandom::Signed() { return 2.0 * Uniform() - 1.0; }

const std::vector<float>& WaveTable(SoundWave wave, double fundamentalHz, double ceilingHz) {
    // The language guarantees that one thread builds this while others wait, and the returned
    // references stay valid until the program ends.
    static const TableSet tables = BuildTables();
    int partials = 1;
    if (wave != SoundWave::Sine) {
        for (int count : kPartialCounts) {
            // Counts ascend, so the last fit wins: 1000 Hz under a 20000 Hz ceiling takes 16, as
            // 24 would reach 24000. A fundamental above the ceiling still gets the single-partial
            // table.
            if (count * fundamentalHz <= ceilingHz) partials = count;
        }
    }
    return tables.at({wave, partials});
}

double ReadWaveTable(const std::vector<float>& table, double phase) {
    const double position = (phase - std::floor(phase)) * kTableSize;
    // A tiny negative phase can round up to exactly one cycle, position 2048. The index then stays
    // at 2047 with fraction 1, which reads the copied end entry.
    const auto index = std::min(static_cast<std::size_t>(position), kTableSize - 1);
    const double fraction = position - static_cast<double>(index);
    return table[index] + fraction * (table[index + 1] - table[index]);
}

void StateVariableFilter::Tune(double cutoffHz, double resonance) {
    // The tangent below grows without bound towards half the sample rate, so the cutoff stops at
    // 19845 Hz.
    const double cutoff = std::clamp(cutoffHz, 10.0, 0.45 * kSoundSampleRate);
    g_ = std::tan(kPi * cutoff / kSoundSampleRate);
    // The resonance must not be zero; higher values mean less damping and a sharper peak.
    k_ = 1.0 / resonance;
    a1_ = 1.0 / (1.0 + g_ * (g_ + k_));
    a2_ = g_ * a1_;
    a3_ = g_ * a2_;
}

double StateVariableFilter::Process(double input, NoiseFilter response) {
    const double v3 = input - ic2_;
    const double v1 = a1_ * ic1_ + a2_ * v3;
    const double v2 = ic2_ + a2_ * ic1_ + a3_ * v3;
    // Both integrator states advance whatever the response, so switching it between samples does
    // not disturb the filter.
    ic1_ = 2.0 * v1 - ic1_;
    ic2_ = 2.0 * v2 - ic2_;
    switch (response) {
        case NoiseFilter::Lowpass:
            return v2;
        case NoiseFilter::Bandpass:
            return k_ * v1;
        case NoiseFilter::Highpass:
            // What remains of the input once the low part and the scaled band part are taken out.
            return input - k_ * v1 - v2;
        case NoiseFilter::None:
            break;
    }
    return input;
}

double PinkFilter::Process(double white) {
    // Three leaky averages with different memory lengths add up to a gradual slope; the direct
    // share of white below fills in the top.
    b0_ = 0.99765 * b0_ + white * 0.0990460;
    b1_ = 0.96300 * b1_ + white * 0.2965164;
    b2_ = 0.57000 * b2_ + white * 1.0526913;
    // Scaled to about the loudness of the white input.
    return 0.33 * (b0_ + b1_ + b2_ + white * 0.1848);
}

double BrownFilter::Process(double white) {
    // The leak bounds the sum: a constant input of 1 settles near 0.0775 / 0.003, about 25.8.
    level_ = 0.997 * level_ + 0.0775 * white;
    return level_;
}

double DcBlocker::Process(double input) {
    constexpr double kPole = 1.0 - kTwoPi * 20.0 / kSoundSampleRate;
    // A constant input makes the difference zero, and what is left of the output shrinks by the
    // pole, about 0.997, each sample.
    previousOutput_ = input - previousInput_ + kPole * previousOutput_;
    previousInput_ = input;
    return previousOutput_;
}

namespace {

// Delays in samples at 44.1 kHz; the right side's are longer by a few samples.
constexpr std::array<std::size_t, 4> kCombDelays = {1116, 1188, 1277, 1356};
constexpr std::array<std::size_t, 2> kAllPassDelays = {556, 441};
constexpr std::size_t kStereoSpread = 23;
constexpr double kDamping = 0.3;

}  // namespace

// Feedback runs from 0.70 to 0.95, below 1 so that the echoes die away. Each buffer's length is
// its delay.
Reverb::Reverb(double size) : feedback_(0.70 + 0.25 * std::clamp(size, 0.0, 1.0)) {
    for (std::size_t side = 0; side < 2; ++side) {
        for (std::size_t i = 0; i < kCombDelays.size(); ++i) {
            combs_[side][i].buffer.assign(kCombDelays[i] + side * kStereoSpread, 0.0);
        }
        for (std::size_t i = 0; i < kAllPassDelays.size(); ++i) {
            allPasses_[side][i].buffer.assign(kAllPassDelays[i] + side * kStereoSpread, 0.0);
        }
    }
}

double Reverb::TailSeconds() const {
    const double longest = static_cast<double>(kCombDelays.back() + kStereoSpread) / kSoundSampleRate;
    // Each trip round the longest comb, 1379 samples, loses -20 log10(feedback) dB. At size 1 that
    // is about 0.45 dB per 31 ms, or some 4.2 s for 60 dB.
    return longest * 60.0 / (-20.0 * std::log10(feedback_));
}

double Reverb::Run(Comb& comb, double input, double feedback, double damping) {
    const double output = comb.buffer[comb.position];
    // A one-pole low-pass inside the loop: high frequencies lose more on each trip, so the tail
    // grows duller as it fades.
    comb.store = output * (1.0 - damping) + comb.store * damping;
    comb.buffer[comb.position] = input + comb.store * feedback;
    comb.position = (comb.position + 1) % comb.buffer.size();
    return output;
}

double Reverb::Run(AllPass& allPass, double input) {
    const double delayed = allPass.buffer[allPass.position];
    // The slot is read before it is overwritten, since it holds the value from one full delay ago.
    allPass.buffer[allPass.position] = input + 0.5 * delayed;
    allPass.position = (allPass.position + 1) % allPass.buffer.size();
    return delayed - input;
}

// Both sides receive the same input and differ only in their delays. Zeros must be fed after the
// sound ends to bring out the tail.
std::array<double, 2> Reverb::Process(double input) {
    // Four uncorrelated combs add up to 4 / (1 - f²) in power; this brings the wet signal
    // back to about the dry one's loudness.
    const double scaled = input * std::sqrt((1.0 - feedback_ * feedback_) / 4.0);
    std::array<double, 2> wet{};
    for (std::size_t side = 0; side < 2; ++side) {
        double sum = 0.0;
        for (Comb& comb : combs_[side]) sum += Run(comb, scaled, feedback_, kDamping);
        for (AllPass& allPass : allPasses_[side]) sum = Run(allPass, sum);
        wet[side] = sum;
    }
    return wet;
}

}  // namespace kivo
