#pragma once

#include "engine/math/bounds.h"
#include "engine/math/types.h"

namespace kivo {

// A collider's shape placed in the world: a sphere, or a box with its own axes.
struct WorldShape {
    enum class Kind { Sphere, Box };
    Kind kind = Kind::Sphere;
    Vec3 center{0.0f};
    float radius = 0.0f;     // sphere
    glm::mat3 axes{1.0f};    // box: unit axes as columns
    Vec3 halfExtents{0.0f};  // box
};

// Where a cast first meets a shape: the distance travelled along the ray, the contact point
// on the shape's surface and the surface normal there.
struct CastContact {
    float distance = 0.0f;
    Vec3 point{0.0f};
    Vec3 normal{0.0f};
};

Bounds WorldBounds(const WorldShape& shape);

// Entry distance of a ray (unit direction) into a box, or a negative number when it misses
// within maxDistance. A ray that starts inside enters at 0.
float RayEntersBounds(const Vec3& origin, const Vec3& inverseDirection, const Bounds& box, float maxDistance);

// A sphere of the given radius (0 for a plain ray) swept from origin along the unit direction.
// Casts report the surface they enter: a shape that already overlaps the start is not hit.
bool SweepSphere(const Vec3& origin, const Vec3& direction, float radius, float maxDistance, const WorldShape& shape,
                 CastContact& contact);

}  // namespace kivo
