/*
 * Picks the sprite and tint that an image shows, and can size its rectangle to the sprite. Both
 * setters store the sprite first, then request its atlas if it is not bound yet. The tint and the
 * shown sprite look up the control afresh on each call, so a press shows without being pushed
 * here.
 */
#include "engine/ui/image.h"

#include <algorithm>

#include "engine/core/game_object.h"
#include "engine/core/world.h"
#include "engine/render/sprite_atlas_manager.h"
#include "engine/ui/canvas.h"
#include "engine/ui/selectable.h"

namespace kivo {

void Image::SetSprite(std::shared_ptr<Sprite> sprite) {
    sprite_ = std::move(sprite);
    AskForAtlas(sprite_);
}

void Image::SetOverrideSprite(std::shared_ptr<Sprite> sprite) {
    overrideSprite_ = std::move(sprite);
    AskForAtlas(overrideSprite_);
}

void Image::AskForAtlas(const std::shared_ptr<Sprite>& sprite) {
    if (sprite != nullptr && !sprite->isBound()) gameObject().world().Service<SpriteAtlasManager>().Request(sprite);
}

Color Image::StateTint() const {
    const Selectable* control = tintSource_.Get();
    return control != nullptr ? control->CurrentTint() : Color{1.0f, 1.0f, 1.0f, 1.0f};
}

const std::shared_ptr<Sprite>& Image::ShownSprite() const {
    const Selectable* control = tintSource_.Get();
    // An override sprite wins over the control's pressed sprite.
    if (overrideSprite_ == nullptr && control != nullptr && control->isPressed() && control->pressedSprite != nullptr)
        return control->pressedSprite;
    return activeSprite();
}

void Image::SetTintSource(const Selectable* control) { tintSource_ = control; }

void Image::SetFillAmount(float amount) { fillAmount_ = std::clamp(amount, 0.0f, 1.0f); }

void Image::SetNativeSize() {
    const std::shared_ptr<Sprite>& shown = activeSprite();
    RectTransform* rect = rectTransform();
    if (shown == nullptr || rect == nullptr || shown->pixelsPerUnit() <= 0.0f) return;
    // With the anchors together, the size delta is the whole size. A sprite with twice the
    // reference pixels per unit gets half its native size.
    rect->SetAnchorMax(rect->anchorMin());
    rect->SetSizeDelta(shown->nativeSize() * (Canvas::kReferencePixelsPerUnit / shown->pixelsPerUnit()));
}

}  // namespace kivo
