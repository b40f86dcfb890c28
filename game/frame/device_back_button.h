#pragma once

#include <optional>

#include "engine/core/event.h"
#include "game/frame/singleton.h"

namespace kivo {

// A one-shot hook through which a screen takes over the next back-key press.
class DeviceBackButton : public Singleton<DeviceBackButton> {
public:
    // Replaces any earlier registration.
    void SetOnDeviceBackButtonPressed(Event<> onDeviceBackButtonPressed);
    void UnregisterOnDeviceBackButtonPressedCallback();

protected:
    void Update() override;

private:
    std::optional<Event<>> onDeviceBackButtonPressed_;
};

}  // namespace kivo
