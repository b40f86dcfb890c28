/*
 * Holds the geometry behind casts, as functions without shared state. SweepSphere picks a test by
 * shape kind, and both tests reduce the moving sphere to a ray by growing the target by the
 * sphere's radius. For a box, a slab test against the grown box settles the flat faces, and the
 * edge capsules settle the rest. WorldBounds and RayEntersBounds serve the coarser tree search
 * that runs before these exact tests. The sweeps need a unit direction, since their results are
 * used as distances.
 */
#include "engine/physics/shape_casts.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace kivo {
namespace {

constexpr float kNoHit = -1.0f;

// Entry distance of a ray into a sphere whose surface it starts outside of, or kNoHit.
float RayEntersSphere(const Vec3& origin, const Vec3& direction, const Vec3& center, float radius) {
    const Vec3 offset = origin - center;
    const float along = glm::dot(offset, direction);
    const float outside = glm::dot(offset, offset) - radius * radius;
    // Rejects a start on or inside the sphere, and a ray whose closest approach lies behind it.
    if (outside <= 0.0f || along > 0.0f) return kNoHit;
    const float discriminant = along * along - outside;
    if (discriminant < 0.0f) return kNoHit;
    // The smaller root is the entry. From 5 units straight in front of a radius 1 sphere, along is
    // -5, outside is 24 and the discriminant 1, which gives 4.
    return -along - std::sqrt(discriminant);
}

// Entry distance into a capsule (segment a–b thickened by radius) for a ray starting outside it.
float RayEntersCapsule(const Vec3& origin, const Vec3& direction, const Vec3& a, const Vec3& b, float radius) {
    float best = std::numeric_limits<float>::infinity();
    const Vec3 axis = b - a;
    const Vec3 fromA = origin - a;
    const float axisLength2 = glm::dot(axis, axis);
    const float axisAlongRay = glm::dot(axis, direction);
    const float axisAlongOffset = glm::dot(axis, fromA);
    const float qa = axisLength2 - axisAlongRay * axisAlongRay;
    // qa falls to zero when the ray runs parallel to the axis or the axis has no length. Dividing
    // by it would then be meaningless, and the end spheres alone decide.
    if (qa > 1e-7f * axisLength2) {
        const float qb = axisLength2 * glm::dot(direction, fromA) - axisAlongOffset * axisAlongRay;
        const float qc = axisLength2 * glm::dot(fromA, fromA) - axisAlongOffset * axisAlongOffset -
                         radius * radius * axisLength2;
        const float discriminant = qb * qb - qa * qc;
        if (discriminant >= 0.0f) {
            const float t = (-qb - std::sqrt(discriminant)) / qa;
            // Position along the axis, scaled by the axis length, so the segment spans 0 to
            // axisLength2. With an axis of length 2, a point 1.5 along gives 3, inside the limit
            // of 4. Hits beyond either end are left to the end spheres.
            const float y = axisAlongOffset + t * axisAlongRay;
            if (t >= 0.0f && y > 0.0f && y < axisLength2) best = t;
        }
    }
    for (const Vec3& end : {a, b}) {
        const float t = RayEntersSphere(origin, direction, end, radius);
        if (t >= 0.0f) best = std::min(best, t);
    }
    return std::isinf(best) ? kNoHit : best;
}

bool SweepSphereAgainstSphere(const Vec3& origin, const Vec3& direction, float radius, float maxDistance,
                              const WorldShape& sphere, CastContact& contact) {
    const float combined = sphere.radius + radius;
    const float t = RayEntersSphere(origin, direction, sphere.center, combined);
    if (t < 0.0f || t > maxDistance) return false;
    const Vec3 centerAtHit = origin + direction * t;
    // The centre stops exactly combined away, so this division gives unit length. Two zero radii
    // would divide zero by zero, hence the fallback to facing the ray.
    const Vec3 normal = combined > 0.0f ? (centerAtHit - sphere.center) / combined : -direction;
    contact = CastContact{t, sphere.center + normal * sphere.radius, normal};
    return true;
}

// Entry distance of the swept centre into the box rounded by radius, which it starts outside of,
// when it first touches an edge or a corner: the nearest of the twelve edge capsules.
float SweepEntersRoundedEdges(const Vec3& origin, const Vec3& direction, const Vec3& half, float radius) {
    float best = std::numeric_limits<float>::infinity();
    for (int along = 0; along < 3; ++along) {
        // The two axes across the edge. The two bits of corner choose their signs, so corner 2 is
        // the edge at -half[u], +half[v].
        const int u = (along + 1) % 3;
        const int v = (along + 2) % 3;
        for (int corner = 0; corner < 4; ++corner) {
            Vec3 a(0.0f);
            a[u] = (corner & 1) != 0 ? half[u] : -half[u];
            a[v] = (corner & 2) != 0 ? half[v] : -half[v];
            Vec3 b = a;
            a[along] = -half[along];
            b[along] = half[along];
            const float t = RayEntersCapsule(origin, direction, a, b, radius);
            if (t >= 0.0f) best = std::min(best, t);
        }
    }
    return std::isinf(best) ? kNoHit : best;
}

// In the box's own frame the rounded box (the box grown by the radius) is what the swept centre
// meets. Its flat faces lie on the grown box's planes, so a ray entering the grown box through a
// face region hits there; one entering through an edge or corner region can only meet the
// rounded edges and corners.
bool SweepSphereAgainstBox(const Vec3& origin, const Vec3& direction, float radius, float maxDistance,
                           const WorldShape& box, CastContact& contact) {
    // The axes are orthonormal, so the transpose is the inverse and distances are the same in both
    // frames.
    const glm::mat3 toLocal = glm::transpose(box.axes);
    const Vec3 localOrigin = toLocal * (origin - box.center);
    const Vec3 localDirection = toLocal * direction;
    const Vec3& half = box.halfExtents;

    const Vec3 nearestToOrigin = glm::clamp(localOrigin, -half, half);
    const Vec3 gap = localOrigin - nearestToOrigin;
    // The gap runs from the nearest point of the box to the start. If it is no longer than the
    // radius, the sphere already touches the box, which does not count as a hit.
    if (glm::dot(gap, gap) <= radius * radius) return false;

    float enter = 0.0f;
    float exit = maxDistance;
    // Stays -1 when the start is already within the grown box but outside the rounded one. With
    // half extents 1 and radius 1, a start at (1.8, 1.8, 0) does this.
    int enterAxis = -1;
    for (int axis = 0; axis < 3; ++axis) {
        const float grown = half[axis] + radius;
        // A ray parallel to this pair of planes stays between them or never gets there, and
        // dividing by its component would overflow.
        if (std::abs(localDirection[axis]) < 1e-12f) {
            if (localOrigin[axis] < -grown || localOrigin[axis] > grown) return false;
            continue;
        }
        float t0 = (-grown - localOrigin[axis]) / localDirection[axis];
        float t1 = (grown - localOrigin[axis]) / localDirection[axis];
        if (t0 > t1) std::swap(t0, t1);
        // The last plane pair to be entered is the face through which the ray gets in.
        if (t0 > enter) {
            enter = t0;
            enterAxis = axis;
        }
        exit = std::min(exit, t1);
        if (enter > exit) return false;
    }

    Vec3 centerAtHit = localOrigin + localDirection * enter;
    int outsideAxes = 0;
    if (radius > 0.0f) {
        for (int axis = 0; axis < 3; ++axis) {
            // One axis past the box's own extents means a face region, two an edge, three a
            // corner. With half extents 1 and radius 0.5, entry at (1.5, 0.3, 0) is a face and
            // (1.5, 1.2, 0) an edge. The small margin absorbs rounding.
            if (std::abs(centerAtHit[axis]) > half[axis] + 1e-6f * radius) ++outsideAxes;
        }
    }
    Vec3 normal(0.0f);
    if (outsideAxes <= 1 && enterAxis >= 0) {
        normal[enterAxis] = localDirection[enterAxis] > 0.0f ? -1.0f : 1.0f;
    } else {
        // The grown box has sharp corners that the rounded one lacks, so the true touch comes
        // later than the slab entry, or not at all.
        enter = SweepEntersRoundedEdges(localOrigin, localDirection, half, radius);
        if (enter < 0.0f || enter > maxDistance) return false;
        centerAtHit = localOrigin + localDirection * enter;
        normal = glm::normalize(centerAtHit - glm::clamp(centerAtHit, -half, half));
    }
    // Clamping pulls the sphere's centre back onto the box: straight down to a face, or onto the
    // touched edge or corner.
    const Vec3 surfacePoint = glm::clamp(centerAtHit, -half, half);
    contact = CastContact{enter, box.center + box.axes * surfacePoint, box.axes * normal};
    return true;
}

}  // namespace

Bounds WorldBounds(const WorldShape& shape) {
    if (shape.kind == WorldShape::Kind::Sphere) {
        const Vec3 extent(shape.radius);
        return {shape.center - extent, shape.center + extent};
    }
    Vec3 extent(0.0f);
    // Sums how far each box axis reaches along the world axes. A box with half extents 1 turned 45
    // degrees about z reaches about 1.414 in x and y.
    for (int column = 0; column < 3; ++column) extent += glm::abs(shape.axes[column]) * shape.halfExtents[column];
    return {shape.center - extent, shape.center + extent};
}

float RayEntersBounds(const Vec3& origin, const Vec3& inverseDirection, const Bounds& box, float maxDistance) {
    float enter = 0.0f;
    float exit = maxDistance;
    for (int axis = 0; axis < 3; ++axis) {
        // A zero direction component has an infinite inverse, and multiplying that by a zero
        // offset would give NaN, so the slab is checked by position alone.
        if (std::isinf(inverseDirection[axis])) {
            if (origin[axis] < box.min[axis] || origin[axis] > box.max[axis]) return kNoHit;
            continue;
        }
        float t0 = (box.min[axis] - origin[axis]) * inverseDirection[axis];
        float t1 = (box.max[axis] - origin[axis]) * inverseDirection[axis];
        if (t0 > t1) std::swap(t0, t1);
        enter = std::max(enter, t0);
        exit = std::min(exit, t1);
        if (enter > exit) return kNoHit;
    }
    return enter;
}

bool SweepSphere(const Vec3& origin, const Vec3& direction, float radius, float maxDistance, const WorldShape& shape,
                 CastContact& contact) {
    if (shape.kind == WorldShape::Kind::Sphere) {
        return SweepSphereAgainstSphere(origin, direction, radius, maxDistance, shape, contact);
    }
    // Whatever is not a sphere is treated as a box here and in WorldBounds, so a new kind needs a
    // branch in both.
    return SweepSphereAgainstBox(origin, direction, radius, maxDistance, shape, contact);
}

}  // namespace kivo
