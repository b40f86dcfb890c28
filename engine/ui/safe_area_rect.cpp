/*
 * Turns the screen's safe area into anchors within the parent, at Awake and again in an Update
 * that finds the area or the screen size changed.
 */
#include "engine/ui/safe_area_rect.h"

#include "engine/core/game_object.h"
#include "engine/ui/rect_transform.h"

namespace kivo {

void SafeAreaRect::Awake() { Fit(); }

void SafeAreaRect::Update() { Fit(); }

void SafeAreaRect::Fit() {
    RectTransform* rect = AsRectTransform(&transform());
    const Vec2 screen(static_cast<float>(Screen::width()), static_cast<float>(Screen::height()));
    const PixelRect area = Screen::safeArea();
    if (rect == nullptr || screen.x <= 0.0f || screen.y <= 0.0f) return;
    if (area == fittedArea_ && screen == fittedScreen_) return;
    fittedArea_ = area;
    fittedScreen_ = screen;
    // An area from 100 to 900 on a screen 1000 wide gives anchors 0.1 and 0.9; the zero size
    // beyond them makes the fit exact.
    rect->SetAnchors(Vec2(area.x, area.y) / screen, Vec2(area.x + area.width, area.y + area.height) / screen);
    rect->SetSizeDelta(Vec2(0.0f));
    rect->SetAnchoredPosition(Vec2(0.0f));
}

}  // namespace kivo
