#pragma once

#include <string>
#include <vector>

#include "engine/anim/animation_curve.h"

namespace kivo {

enum class TransformProperty { LocalPosition, LocalEulerAngles, LocalScale };

// One axis (0 x, 1 y, 2 z) of a transform property of the object at path below the animator's
// object ("" for that object itself, "Child/Grandchild" below it).
struct TransformCurve {
    std::string path;
    TransformProperty property = TransformProperty::LocalPosition;
    int axis = 0;
    AnimationCurve curve;
};

// A number the scene binds to anything it likes (Animator::BindFloat): an image's alpha, a fill.
struct FloatCurve {
    std::string property;
    AnimationCurve curve;
};

// Keyframed motion of an object tree over `length` seconds.
class AnimationClip {
public:
    explicit AnimationClip(std::string name, bool loop = false) : name(std::move(name)), loop(loop) {}

    std::string name;
    bool loop;
    std::vector<TransformCurve> transformCurves;
    std::vector<FloatCurve> floatCurves;

    void SetCurve(std::string path, TransformProperty property, int axis, AnimationCurve curve);
    void SetFloatCurve(std::string property, AnimationCurve curve);
    // The latest key of any curve, unless set.
    float length() const;
    void SetLength(float seconds) { length_ = seconds; }

private:
    float length_ = -1.0f;
};

}  // namespace kivo
