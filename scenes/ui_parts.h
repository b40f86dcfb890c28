#pragma once

#include <memory>
#include <string>
#include <string_view>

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

// A UI element of that name under parent (none: a root).
RectTransform& AddRect(Scene& scene, const std::string& name, Transform* parent);

// A UI element showing a plain sprite of that colour.
Image* AddImage(Scene& scene, const std::string& name, Transform& parent, Color32 colour);

// A button size units across showing the UI art of that name (ShowButtonArt), anchored at one
// point of its parent.
Button* AddArtButton(Scene& scene, const std::string& name, Transform& parent, Vec2 anchor, Vec2 position,
                     std::string_view art, float size);

}  // namespace kivo
