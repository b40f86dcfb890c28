#include "engine/math/noise.h"

#include <array>
#include <cmath>
#include <cstdint>
#include <numeric>
#include <utility>

#include "engine/math/interpolation.h"
#include "engine/math/random.h"

namespace kivo {
namespace {

// Fixed lattice hashes, so the noise field is the same in every run and on every machine.
constexpr std::uint32_t kPermutationSeed = 20150916;

using Permutation = std::array<std::uint8_t, 512>;

Permutation MakePermutation() {
    std::array<std::uint8_t, 256> order{};
    std::iota(order.begin(), order.end(), std::uint8_t{0});
    Random random(kPermutationSeed);
    for (int i = 255; i > 0; --i) std::swap(order[i], order[random.Range(0, i + 1)]);
    Permutation doubled{};
    for (int i = 0; i < 512; ++i) doubled[i] = order[i & 255];
    return doubled;
}

const Permutation& Hashes() {
    static const Permutation permutation = MakePermutation();
    return permutation;
}

float Fade(float t) { return t * t * t * (t * (t * 6.0f - 15.0f) + 10.0f); }

// Dot product of the offset with one of eight lattice gradients.
float Gradient(std::uint8_t hash, float x, float y) {
    switch (hash & 7) {
        case 0: return x + y;
        case 1: return -x + y;
        case 2: return x - y;
        case 3: return -x - y;
        case 4: return x;
        case 5: return -x;
        case 6: return y;
        default: return -y;
    }
}

}  // namespace

float PerlinNoise(float x, float y) {
    if (!std::isfinite(x) || !std::isfinite(y)) return 0.5f;
    const Permutation& p = Hashes();
    float cellX = std::floor(x);
    float cellY = std::floor(y);
    int xi = static_cast<int>(std::fmod(cellX, 256.0f)) & 255;
    int yi = static_cast<int>(std::fmod(cellY, 256.0f)) & 255;
    float fx = x - cellX;
    float fy = y - cellY;
    float u = Fade(fx);
    float v = Fade(fy);

    int a = p[xi] + yi;
    int b = p[xi + 1] + yi;
    float bottom = std::lerp(Gradient(p[a], fx, fy), Gradient(p[b], fx - 1.0f, fy), u);
    float top = std::lerp(Gradient(p[a + 1], fx, fy - 1.0f), Gradient(p[b + 1], fx - 1.0f, fy - 1.0f), u);
    // Eight gradients of length at most sqrt(2) keep the raw value within [-1, 1].
    return Clamp01((std::lerp(bottom, top, v) + 1.0f) * 0.5f);
}

}  // namespace kivo
