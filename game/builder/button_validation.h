#pragma once

#include <memory>

#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "engine/math/types.h"
#include "engine/render/sprite.h"
#include "engine/ui/image.h"

namespace kivo {

// A two-step button: its press slides out a confirmation button beside it, so that a
// destructive or final action needs a second press. The confirmation's action is bound in
// the scene.
class ButtonValidation : public Behaviour {
public:
    static constexpr float kSlideSeconds = 0.5f;

    // The main button's image, or none.
    Ref<Image> targetImage;
    // The main button's look while the confirmation is out.
    std::shared_ptr<Sprite> downSprite;
    // The strip that widens behind the confirmation button.
    Ref<Image> validationBG;
    Ref<GameObject> validationBtn;
    Vec2 closedWidth{81.0f, 79.0f};
    Vec2 extendedWidth{150.0f, 79.0f};
    // How far the confirmation button slides out along x.
    float validationBtnOffset = 75.0f;
    Vec3 validationBtnClosed{0.0f};
    Vec3 validationBtnOpen{0.0f};
    // The main button's own look, taken at start.
    std::shared_ptr<Sprite> upSprite;
    // The confirmation is fully out.
    bool isExtended = false;

    // Bound to the main button's click: toggles the confirmation.
    void DoExtension();
    // Subscribed to ExtendListener::CloseExtensions.
    void CloseExtension();

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    void KillTweens();
    void FinishClosing();
};

}  // namespace kivo
