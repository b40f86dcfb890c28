#pragma once

#include <memory>
#include <string>

#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "engine/core/object.h"
#include "engine/core/routine.h"
#include "engine/render/sprite.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"

namespace kivo {

// The menu's mute button: keeps the audio manager's Mute in the preferences under "Mute"
// (1 or 0) and stops or restarts the music and ambience when it changes.
class Mute : public Behaviour {
public:
    // Shown while the gallery view is open.
    Ref<GameObject> closeGalleryBtn;
    // Shown on the button while muted.
    std::shared_ptr<Sprite> audio_off;

    static constexpr float kLockSeconds = 1.5f;

    void ToggleAudio();
    // Waits for the end of the frame, then starts or stops the sound and shows the state.
    Routine UpdateMenu();

protected:
    void Start() override;

private:
    Routine ToggleButtonInteraction();

    Ref<Button> _muteBtn;
    Ref<Image> _muteImg;
    std::string _mutePref = "Mute";
    std::shared_ptr<Sprite> soundOnSprite_;
};

}  // namespace kivo
