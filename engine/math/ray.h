#pragma once

#include "engine/math/types.h"

namespace kivo {

// A half-line; the direction is kept at unit length so distances along it are world units.
struct Ray {
    Ray() = default;
    Ray(const Vec3& origin, const Vec3& direction) : origin(origin), direction(Normalized(direction)) {}

    Vec3 origin{0.0f};
    Vec3 direction{0.0f, 0.0f, 1.0f};

    Vec3 GetPoint(float distance) const { return origin + direction * distance; }

private:
    // A zero direction stays zero: such a ray hits nothing.
    static Vec3 Normalized(const Vec3& v) {
        const float length = glm::length(v);
        return length > 0.0f ? v / length : Vec3(0.0f);
    }
};

}  // namespace kivo
