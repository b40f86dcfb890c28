#pragma once

#include <vector>

#include "engine/math/random.h"
#include "engine/math/types.h"

namespace kivo {

// How a shake moves. A float strength s reads as Vec3(s): a shake in every axis, the
// offset no longer than s. An axis of strength 0 stays still.
struct ShakeOptions {
    Vec3 strength{1.0f};          // largest offset per axis: units, degrees or scale
    int vibrato = 10;             // direction changes per second
    float randomness = 90.0f;     // degrees a new direction may stray from the reverse of the last
    bool fadeOut = true;          // the offsets shrink towards the end
    int updateEveryNthFrame = 1;  // the target is written only every n-th frame (and at the end)
    bool worldSpace = false;      // position and rotation shake in world axes, not the parent's
};

// The offsets a shake passes through, evenly spaced in time between a zero offset at its
// start and its end; each axis stays within its strength.
void BuildShakePath(const ShakeOptions& options, float duration, Random& random, std::vector<Vec3>& points);

// The offset at a fraction of the shake's time, moving in straight lines between the points.
Vec3 ShakeOffset(const std::vector<Vec3>& points, float fraction);

}  // namespace kivo
