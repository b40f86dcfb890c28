#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/core/routine.h"
#include "engine/math/types.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "game/progress/game_state.h"

namespace kivo {

class SelectPatternUIController;

// One pattern button of the selection screen: the pattern's picture (black until completed,
// a white silhouette with a padlock while locked), its glow once completed, and the tap that opens the
// builder or shakes the padlock.
//
// The scene adds it to an object with a Button and sets the three images and scaleOnClick.
// The scene structure it relies on: the button's parent's parent is the screen's scroll
// content, its first child is what stays upright when the button is turned, and the padlock's
// parent is where the padlock particles play.
class SelectablePattern : public Behaviour {
public:
    Ref<Image> patternImage;
    Ref<Image> lockImage;
    Ref<Image> glowImage;  // may be absent
    std::string patternFileName;  // for the scene's own bookkeeping; not read here
    // The press-scale effect of the button, switched off while the pattern is locked; may be
    // absent.
    Ref<Behaviour> scaleOnClick;

    // The pattern's record, shared with the game state.
    std::shared_ptr<SelectablePatternState> state;
    Ref<SelectPatternUIController> selectPatternUIController;
    Vec3 originalScale{1.0f};
    Vec3 originalPadlockLocalPosition{0.0f};
    Quat originalPadlockRotation{1.0f, 0.0f, 0.0f, 0.0f};
    Vec3 originalPadlockLocalScale{1.0f};

    void SetState(std::shared_ptr<SelectablePatternState> newState);
    // Padlock, sprites and colours, and the tap, from state.
    void SyncFromState();
    void UpdateColorsFromState();
    void ResetPadlockTransform();
    // The position of this button in the screen's list, or −1.
    std::int32_t GetIndex() const;
    Button* GetButton() const;

    // The file name a tap opens: the picture's sprite name without "_dark_overlay" and
    // "(Clone)"; the state's name while the picture has no sprite.
    std::string PatternFileName() const;

protected:
    void Awake() override;

private:
    Routine SetupSprites();
    void OnTap();
    void OpenInBuilder();
    void ShakePadlock();

    RoutineHandle spriteSetup_;
};

}  // namespace kivo
