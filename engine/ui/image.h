#pragma once

#include <memory>

#include "engine/core/component.h"
#include "engine/math/color.h"
#include "engine/render/sprite.h"
#include "engine/ui/rect_transform.h"

namespace kivo {

class Selectable;

enum class ImageType {
    Simple,  // the whole sprite over the rectangle
    Filled,  // a radial wedge of it, fillAmount of a full turn
};

// Where a radial fill starts.
enum class FillOrigin { Bottom, Right, Top, Left };

// A sprite drawn over its object's rectangle, tinted; the UI element that
// touches hit.
class Image final : public Behaviour {
public:
    Color color{1.0f, 1.0f, 1.0f, 1.0f};
    // Whether touches stop at this image (and reach its handlers).
    bool raycastTarget = true;

    ImageType type = ImageType::Simple;
    FillOrigin fillOrigin = FillOrigin::Top;
    bool fillClockwise = true;

    const std::shared_ptr<Sprite>& sprite() const { return sprite_; }
    // A late-bound sprite asks for its atlas here.
    void SetSprite(std::shared_ptr<Sprite> sprite);
    // Shown in place of the sprite while set.
    const std::shared_ptr<Sprite>& overrideSprite() const { return overrideSprite_; }
    void SetOverrideSprite(std::shared_ptr<Sprite> sprite);
    const std::shared_ptr<Sprite>& activeSprite() const {
        return overrideSprite_ != nullptr ? overrideSprite_ : sprite_;
    }
    // What is drawn: the active sprite, or the pressed sprite of the control this image shows
    // while that control is pressed.
    const std::shared_ptr<Sprite>& ShownSprite() const;

    float fillAmount() const { return fillAmount_; }
    void SetFillAmount(float amount);

    // Sizes the rectangle to the shown sprite: one canvas unit per sprite
    // pixel at the reference pixels per unit. The anchors come together.
    void SetNativeSize();

    // The state tint of the control this image shows (pressed, disabled),
    // drawn multiplied with color; white for an image of no control.
    Color StateTint() const;
    void SetTintSource(const Selectable* control);

    RectTransform* rectTransform() const { return AsRectTransform(&transform()); }

private:
    void AskForAtlas(const std::shared_ptr<Sprite>& sprite);

    Ref<const Selectable> tintSource_;
    std::shared_ptr<Sprite> sprite_;
    std::shared_ptr<Sprite> overrideSprite_;
    float fillAmount_ = 1.0f;
};

}  // namespace kivo
