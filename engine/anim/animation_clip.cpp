/*
 * Collects a clip's curves and works out its length, which is the latest key time among them
 * unless one was set.
 */
#include "engine/anim/animation_clip.h"

#include <algorithm>

namespace kivo {

void AnimationClip::SetCurve(std::string path, TransformProperty property, int axis, AnimationCurve curve) {
    transformCurves.push_back(TransformCurve{std::move(path), property, std::clamp(axis, 0, 2), std::move(curve)});
}

void AnimationClip::SetFloatCurve(std::string property, AnimationCurve curve) {
    floatCurves.push_back(FloatCurve{std::move(property), std::move(curve)});
}

float AnimationClip::length() const {
    // A negative value means unset, so an explicit length of 0 still counts.
    if (length_ >= 0.0f) return length_;
    float end = 0.0f;
    for (const TransformCurve& c : transformCurves) end = std::max(end, c.curve.endTime());
    for (const FloatCurve& c : floatCurves) end = std::max(end, c.curve.endTime());
    return end;
}

}  // namespace kivo
