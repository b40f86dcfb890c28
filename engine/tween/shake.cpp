/*
 * Builds the random path of a shake and reads offsets from it. BuildShakePath draws a first
 * direction, then repeatedly turns it roughly back on itself, scaling each direction by the
 * strength and the fade. ShakeOffset interpolates between the stored points and adds a zero offset
 * before the first and after the last, so the path vector itself holds neither end.
 */
#include "engine/tween/shake.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace kivo {
namespace {

// Bounds the rejection loops below, so that an unlucky or degenerate random source ends in a
// fallback and not in an endless loop.
constexpr int kMaxDraws = 32;

// The axes with a strength, so a shake about z alone moves about z at full strength.
struct Subspace {
    // The first count elements are valid, in ascending axis order.
    int axes[3] = {0, 0, 0};
    int count = 0;
};

Subspace ActiveAxes(const Vec3& strength) {
    Subspace space;
    for (int axis = 0; axis < 3; ++axis) {
        if (strength[axis] != 0.0f) space.axes[space.count++] = axis;
    }
    return space;
}

// Points are drawn in a cube and those outside the unit ball rejected, because normalizing the
// corners too would favour diagonal directions. Very short vectors are rejected since dividing by
// their length is imprecise. With a single axis the result is plus or minus 1 on it.
Vec3 RandomUnit(const Subspace& space, Random& random) {
    for (int draw = 0; draw < kMaxDraws; ++draw) {
        Vec3 v(0.0f);
        for (int i = 0; i < space.count; ++i) v[space.axes[i]] = random.Range(-1.0f, 1.0f);
        const float length = glm::length(v);
        if (length > 1e-3f && length <= 1.0f) return v / length;
    }
    Vec3 fallback(0.0f);
    fallback[space.axes[0]] = 1.0f;
    return fallback;
}

// A unit vector of the subspace at right angles to direction.
Vec3 RandomPerpendicular(const Subspace& space, const Vec3& direction, Random& random) {
    for (int draw = 0; draw < kMaxDraws; ++draw) {
        Vec3 v = RandomUnit(space, random);
        // Removing the part along direction leaves the perpendicular rest; a draw nearly parallel
        // to it leaves almost nothing and is drawn again.
        v -= glm::dot(v, direction) * direction;
        const float length = glm::length(v);
        if (length > 1e-3f) return v / length;
    }
    Vec3 fallback(0.0f);
    fallback[space.axes[0]] = -direction[space.axes[1]];
    fallback[space.axes[1]] = direction[space.axes[0]];
    return glm::normalize(fallback);
}

// Roughly the reverse of the last direction, strayed by up to maxDegrees. Along a single
// axis the stray shortens the swing (the projection of a turned direction).
Vec3 NextDirection(const Subspace& space, const Vec3& last, float maxDegrees, Random& random) {
    const float radians = random.Range(-maxDegrees, maxDegrees) * std::numbers::pi_v<float> / 180.0f;
    // A single axis has no perpendicular to stray into. A stray of 60 degrees gives half the
    // swing; beyond 90 degrees the cosine is negative and the swing stays on the same side.
    if (space.count == 1) return -last * std::cos(radians);
    const Vec3 reverse = -glm::normalize(last);
    return std::cos(radians) * reverse + std::sin(radians) * RandomPerpendicular(space, reverse, random);
}

}  // namespace

void BuildShakePath(const ShakeOptions& options, float duration, Random& random, std::vector<Vec3>& points) {
    points.clear();
    // At least two points, however short the shake. A vibrato of 10 over 0.5 s gives 5.
    const int count = std::max(2, static_cast<int>(std::lround(static_cast<float>(options.vibrato) * duration)));
    const Subspace space = ActiveAxes(options.strength);
    if (space.count == 0) {
        points.assign(static_cast<std::size_t>(count), Vec3(0.0f));
        return;
    }
    const float randomness = std::clamp(options.randomness, 0.0f, 180.0f);
    Vec3 direction = RandomUnit(space, random);
    Vec3 heading = direction;  // the unit direction the next reversal starts from
    for (int i = 0; i < count; ++i) {
        if (i > 0) {
            direction = NextDirection(space, heading, randomness, random);
            // On one axis the direction may be shortened to almost nothing. The heading is kept at
            // unit length so that the shortening does not build up from point to point, and is
            // flipped by hand when there is too little left to normalize.
            if (glm::length(direction) > 1e-3f) heading = glm::normalize(direction);
            else heading = -heading;
        }
        // With 4 points the factors are 0.8, 0.6, 0.4 and 0.2, so the closing zero offset
        // continues the same even decline.
        const float fade = options.fadeOut ? 1.0f - static_cast<float>(i + 1) / static_cast<float>(count + 1) : 1.0f;
        points.push_back(options.strength * direction * fade);
    }
}

Vec3 ShakeOffset(const std::vector<Vec3>& points, float fraction) {
    if (points.empty() || !(fraction > 0.0f) || fraction >= 1.0f) return Vec3(0.0f);
    const float scaled = fraction * static_cast<float>(points.size() + 1);
    // n points make n + 1 segments: with 4 points, fraction 0.5 scales to 2.5, halfway from
    // points[1] to points[2]. The min guards against a fraction just below 1 rounding up to n + 1.
    const auto segment = std::min(static_cast<std::size_t>(scaled), points.size());
    const Vec3 from = segment == 0 ? Vec3(0.0f) : points[segment - 1];
    const Vec3 to = segment == points.size() ? Vec3(0.0f) : points[segment];
    const float t = scaled - static_cast<float>(segment);
    return from + (to - from) * t;
}

}  // namespace kivo
