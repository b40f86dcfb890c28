#pragma once

namespace kivo {

// Easing curves: each maps the fraction of a tween's time onto the fraction of its way.
enum class Ease {
    Linear,
    InQuad,
    OutQuad,
    InOutQuad,
    InCubic,
    OutCubic,
    InOutCubic,
    InSine,
    OutSine,
    InOutSine,
    InBack,
    OutBack,
    InOutBack,
    InBounce,
    OutBounce,
    InOutBounce,
    InElastic,
    OutElastic,
    InOutElastic,
};

// The standard curves: 0 gives exactly 0 and 1 exactly 1; back and elastic leave [0, 1] in
// between. t outside [0, 1] is clamped.
float EaseValue(Ease ease, float t);

}  // namespace kivo
