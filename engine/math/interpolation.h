#pragma once

#include <cmath>

#include "engine/math/types.h"

namespace kivo {

// Unlike std::clamp, defined for any bounds: below lo gives lo, else above hi gives hi.
inline float Clamp(float value, float lo, float hi) { return value < lo ? lo : (value > hi ? hi : value); }
inline float Clamp01(float value) { return Clamp(value, 0.0f, 1.0f); }

// t is clamped to [0, 1]; t = 1 gives b exactly.
inline float Lerp(float a, float b, float t) { return std::lerp(a, b, Clamp01(t)); }
inline Vec3 Lerp(const Vec3& a, const Vec3& b, float t) {
    return {Lerp(a.x, b.x, t), Lerp(a.y, b.y, t), Lerp(a.z, b.z, t)};
}

// Steps from current towards target by at most maxDelta, landing exactly on target.
inline float MoveTowards(float current, float target, float maxDelta) {
    if (std::abs(target - current) <= maxDelta) return target;
    return current + (target > current ? maxDelta : -maxDelta);
}
inline Vec3 MoveTowards(const Vec3& current, const Vec3& target, float maxDelta) {
    Vec3 toTarget = target - current;
    float distance = glm::length(toTarget);
    if (distance <= maxDelta || distance == 0.0f) return target;
    return current + toTarget / distance * maxDelta;
}

}  // namespace kivo
