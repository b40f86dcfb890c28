/*
 * Wraps the tween manager's To for UI components. Each function passes the component as the
 * tween's target, a getter for the present value, a setter for the steps, and the end and
 * duration. The lambdas capture the component by reference, so they must not run after it is gone;
 * the target is what ties the tween to it.
 */
#include "engine/ui/ui_tweens.h"

#include "engine/core/game_object.h"
#include "engine/tween/tween_manager.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/image.h"
#include "engine/ui/scroll_rect.h"
#include "engine/ui/slider.h"

namespace kivo {
namespace {

TweenManager& TweensOf(const Component& component) { return component.gameObject().world().Service<TweenManager>(); }

}  // namespace

Tween TweenColor(Image& image, const Color& end, float duration) {
    return TweensOf(image).To<Color>(
        &image, [&image] { return image.color; }, [&image](const Color& c) { image.color = c; }, end, duration);
}

// Writes color.a and leaves the other channels alone. TweenColor writes alpha too, so running both
// on one image makes them overwrite each other.
Tween TweenAlpha(Image& image, float end, float duration) {
    return TweensOf(image).To<float>(
        &image, [&image] { return image.color.a; }, [&image](float a) { image.color.a = a; }, end, duration);
}

Tween TweenAlpha(CanvasGroup& group, float end, float duration) {
    return TweensOf(group).To<float>(
        &group, [&group] { return group.alpha; }, [&group](float a) { group.alpha = a; }, end, duration);
}

// SetValue clamps and drops unchanged values, so with an end above 1 the slider rests at 1 and
// listeners hear nothing further.
Tween TweenSliderValue(Slider& slider, float end, float duration) {
    return TweensOf(slider).To<float>(
        &slider, [&slider] { return slider.value(); }, [&slider](float v) { slider.SetValue(v); }, end, duration);
}

Tween TweenNormalizedPosition(ScrollRect& scroll, const Vec2& end, float duration) {
    return TweensOf(scroll).To<Vec2>(
        &scroll, [&scroll] { return scroll.normalizedPosition(); },
        [&scroll](const Vec2& p) { scroll.SetNormalizedPosition(p); }, end, duration);
}

Tween TweenAnchoredPosition(RectTransform& rect, const Vec2& end, float duration) {
    return TweensOf(rect).To<Vec2>(
        &rect, [&rect] { return rect.anchoredPosition(); }, [&rect](const Vec2& p) { rect.SetAnchoredPosition(p); },
        end, duration);
}

Tween TweenSizeDelta(RectTransform& rect, const Vec2& end, float duration) {
    return TweensOf(rect).To<Vec2>(
        &rect, [&rect] { return rect.sizeDelta(); }, [&rect](const Vec2& s) { rect.SetSizeDelta(s); }, end, duration);
}

}  // namespace kivo
