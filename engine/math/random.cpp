/*
 * Maps raw 32-bit Mersenne Twister output onto ranges by hand, because the standard distributions
 * may differ between libraries.
 */
#include "engine/math/random.h"

#include <cmath>

namespace kivo {

Random::Random(std::uint32_t seed) : engine_(seed) {}

Random& Random::Default() {
    static Random generator{std::random_device{}()};
    return generator;
}

void Random::Seed(std::uint32_t seed) { engine_.seed(seed); }

int Random::Range(int minInclusive, int maxExclusive) {
    if (maxExclusive <= minInclusive) return minInclusive;
    // The difference is taken in 64 bits, as the full int range would overflow an int.
    std::uint64_t span = static_cast<std::uint64_t>(static_cast<std::int64_t>(maxExclusive) - minInclusive);
    // Rejecting the top partial block keeps every value equally likely.
    std::uint64_t limit = (std::uint64_t{1} << 32) / span * span;
    // For a span of 6 the limit is 4294967292, so the top four raw values are drawn again.
    std::uint64_t draw = engine_();
    while (draw >= limit) draw = engine_();
    return static_cast<int>(minInclusive + static_cast<std::int64_t>(draw % span));
}

float Random::Range(float minInclusive, float maxInclusive) {
    return std::lerp(minInclusive, maxInclusive, Value());
}

float Random::Value() {
    constexpr float kSteps = 16777215.0f;  // 2^24 - 1: every step is exact in a float, 1 included
    return static_cast<float>(engine_() >> 8) / kSteps;
}

}  // namespace kivo
