#pragma once

#include <cstdint>
#include <random>

namespace kivo {

// Uniform random numbers. A seed gives the same sequence on every platform: the engine is
// fully specified by the standard and the mapping onto ranges is our own.
// Not thread-safe; the default generator belongs to the main thread.
class Random {
public:
    explicit Random(std::uint32_t seed);

    // The process-wide generator the game draws from, seeded from the system at start.
    static Random& Default();

    void Seed(std::uint32_t seed);
    // In [minInclusive, maxExclusive); an empty range gives minInclusive.
    int Range(int minInclusive, int maxExclusive);
    // In [min, max], both ends included.
    float Range(float minInclusive, float maxInclusive);
    // In [0, 1], both ends included.
    float Value();

private:
    std::mt19937 engine_;
};

}  // namespace kivo
