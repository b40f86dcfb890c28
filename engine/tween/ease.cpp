/*
 * Computes the easing curves as plain functions of the time fraction t, without state. EaseValue
 * settles the ends first and then picks the formula, so the helpers are called with t strictly
 * between 0 and 1. The Out curves mirror the In ones, and the InOut curves join two half-size
 * pieces at the value 0.5.
 */
#include "engine/tween/ease.h"

#include <cmath>
#include <numbers>

namespace kivo {
namespace {

constexpr float kPi = std::numbers::pi_v<float>;
constexpr float kBackOvershoot = 1.70158f;
constexpr float kBackInOutOvershoot = kBackOvershoot * 1.525f;
constexpr float kElasticPeriod = 0.3f;
constexpr float kElasticInOutPeriod = kElasticPeriod * 1.5f;

// Four parabolas of the same steepness, each touching 1 where it meets the next. Since k = d * d,
// the first reaches k / (d * d) = 1 at t = 1 / d; the later ones have their low points at 0.75,
// 0.9375 and 0.984375.
float OutBounce(float t) {
    constexpr float k = 7.5625f;
    constexpr float d = 2.75f;
    if (t < 1.0f / d) return k * t * t;
    if (t < 2.0f / d) {
        t -= 1.5f / d;
        return k * t * t + 0.75f;
    }
    if (t < 2.5f / d) {
        t -= 2.25f / d;
        return k * t * t + 0.9375f;
    }
    t -= 2.625f / d;
    return k * t * t + 0.984375f;
}

float InBounce(float t) { return 1.0f - OutBounce(1.0f - t); }

// Amplitude 1: the quarter period is the phase shift that starts the sine at zero.
float InElastic(float t, float period) {
    const float shift = period / 4.0f;
    t -= 1.0f;
    return -std::exp2(10.0f * t) * std::sin((t - shift) * 2.0f * kPi / period);
}

float OutElastic(float t, float period) {
    const float shift = period / 4.0f;
    return std::exp2(-10.0f * t) * std::sin((t - shift) * 2.0f * kPi / period) + 1.0f;
}

}  // namespace

float EaseValue(Ease ease, float t) {
    // The negated test also sends NaN to 0. The elastic formulas need these two guards: at t = 0
    // InElastic would give about -0.0005 instead of 0.
    if (!(t > 0.0f)) return 0.0f;
    if (t >= 1.0f) return 1.0f;
    switch (ease) {
        case Ease::Linear: return t;
        case Ease::InQuad: return t * t;
        case Ease::OutQuad: return t * (2.0f - t);
        case Ease::InOutQuad: return t < 0.5f ? 2.0f * t * t : -1.0f + (4.0f - 2.0f * t) * t;
        case Ease::InCubic: return t * t * t;
        case Ease::OutCubic: {
            const float u = t - 1.0f;
            return u * u * u + 1.0f;
        }
        case Ease::InOutCubic: {
            if (t < 0.5f) return 4.0f * t * t * t;
            // u runs from -1 to 0 over the second half, so this piece starts at 0.5 * -1 + 1 =
            // 0.5, where the first one ended.
            const float u = 2.0f * t - 2.0f;
            return 0.5f * u * u * u + 1.0f;
        }
        case Ease::InSine: return 1.0f - std::cos(t * kPi / 2.0f);
        case Ease::OutSine: return std::sin(t * kPi / 2.0f);
        case Ease::InOutSine: return -0.5f * (std::cos(kPi * t) - 1.0f);
        case Ease::InBack: return t * t * ((kBackOvershoot + 1.0f) * t - kBackOvershoot);
        case Ease::OutBack: {
            const float u = t - 1.0f;
            return u * u * ((kBackOvershoot + 1.0f) * u + kBackOvershoot) + 1.0f;
        }
        case Ease::InOutBack: {
            constexpr float s = kBackInOutOvershoot;
            float u = 2.0f * t;
            if (u < 1.0f) return 0.5f * u * u * ((s + 1.0f) * u - s);
            u -= 2.0f;
            return 0.5f * (u * u * ((s + 1.0f) * u + s) + 2.0f);
        }
        case Ease::InBounce: return InBounce(t);
        case Ease::OutBounce: return OutBounce(t);
        // The halves are scaled in time and value: t = 0.25 gives 0.5 * InBounce(0.5) = 0.5 *
        // 0.234375, about 0.117.
        case Ease::InOutBounce: return t < 0.5f ? 0.5f * InBounce(2.0f * t) : 0.5f * OutBounce(2.0f * t - 1.0f) + 0.5f;
        case Ease::InElastic: return InElastic(t, kElasticPeriod);
        case Ease::OutElastic: return OutElastic(t, kElasticPeriod);
        case Ease::InOutElastic: {
            const float u = 2.0f * t;
            if (u < 1.0f) return 0.5f * InElastic(u, kElasticInOutPeriod);
            return 0.5f * (OutElastic(u - 1.0f, kElasticInOutPeriod) - 1.0f) + 1.0f;
        }
    }
    // Reached only by a value outside the enumerators, which then moves linearly.
    return t;
}

}  // namespace kivo
