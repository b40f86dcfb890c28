#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/scene.h"
#include "engine/math/color.h"
#include "engine/render/sprite.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"

namespace kivo {

// The small steps every scene builder takes to lay out its UI.

// A plain one-colour sprite; the art comes with the renderer's content.
std::shared_ptr<Sprite> PlainSprite(const std::string& name, Color32 colour);

// A round button face of that colour, size pixels across at one pixel per canvas unit, so an
// image that takes its native size is that many units across.
std::shared_ptr<Sprite> RoundSprite(const std::string& name, Color32 colour, int size);

// A ring of that colour, size pixels across, its hole innerFraction of its width.
std::shared_ptr<Sprite> RingSprite(const std::string& name, Color32 colour, int size, float innerFraction);

// A UI element of that name under parent (none: a root).
RectTransform& AddRect(Scene& scene, const std::string& name, Transform* parent);

// A UI element that covers the screen's safe area, under a canvas: the scene's controls go in
// it, clear of a notch; full-screen pictures stay on the canvas.
RectTransform& AddSafeArea(Scene& scene, RectTransform& canvas);

// A UI element showing a plain sprite of that colour.
Image* AddImage(Scene& scene, const std::string& name, Transform& parent, Color32 colour);

// A button size units across showing the UI art of that name (ShowButtonArt), anchored at one
// point of its parent.
Button* AddArtButton(Scene& scene, const std::string& name, Transform& parent, Vec2 anchor, Vec2 position,
                     std::string_view art, float size);

// A button behind a confirmation: "<name>Panel" holds the strip "<name>Strip", which widens
// behind the confirm button "<name>ConfirmButton" as it slides out to the right, and the button
// "<name>Button". Strip and confirm come first, so the main button is drawn over them.
struct ConfirmPanel {
    GameObject* panel = nullptr;
    Button* button = nullptr;
    Image* strip = nullptr;
    Button* confirm = nullptr;
};
ConfirmPanel AddConfirmPanel(Scene& scene, RectTransform& parent, const std::string& name, Vec2 anchor, Vec2 position,
                             std::string_view buttonArt, float size);

// The scene's back key (its DeviceBackButton): a press does what the first of the controls that
// a tap would click now does.
void AddBackKey(Scene& scene, const std::vector<Button*>& controls);

}  // namespace kivo
