#pragma once

#include "engine/math/color.h"
#include "engine/tween/tween.h"
#include "engine/ui/rect_transform.h"

namespace kivo {

class CanvasGroup;
class Image;
class ScrollRect;
class Slider;

// Tweens of UI properties, in the tween manager of the component's world.
// Each is known by its component (Kill, IsTweening) and dies quietly with it.
Tween TweenColor(Image& image, const Color& end, float duration);
// The alpha of the image's tint alone.
Tween TweenAlpha(Image& image, float end, float duration);
Tween TweenAlpha(CanvasGroup& group, float end, float duration);
// Through SetValue: the slider's listeners hear every step.
Tween TweenSliderValue(Slider& slider, float end, float duration);
Tween TweenNormalizedPosition(ScrollRect& scroll, const Vec2& end, float duration);
Tween TweenAnchoredPosition(RectTransform& rect, const Vec2& end, float duration);
Tween TweenSizeDelta(RectTransform& rect, const Vec2& end, float duration);

}  // namespace kivo
