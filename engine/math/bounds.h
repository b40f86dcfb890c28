/*
 * Keeps a box as two corners and grows it to take in points or other boxes.
 */
#pragma once

#include "engine/math/types.h"

namespace kivo {

// An axis-aligned box given by its corners.
struct Bounds {
    // A default box is the single point at the origin, so growing it keeps the origin inside.
    Vec3 min{0.0f};
    Vec3 max{0.0f};

    Vec3 Center() const { return (min + max) * 0.5f; }
    Vec3 Size() const { return max - min; }
    void Encapsulate(const Vec3& point) {
        min = glm::min(min, point);
        max = glm::max(max, point);
    }
    void Encapsulate(const Bounds& other) {
        min = glm::min(min, other.min);
        max = glm::max(max, other.max);
    }

    friend bool operator==(const Bounds&, const Bounds&) = default;
};

}  // namespace kivo
