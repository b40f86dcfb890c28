#include "game/frame/device_back_button.h"

#include <utility>

#include "engine/input/input_system.h"

namespace kivo {

void DeviceBackButton::SetOnDeviceBackButtonPressed(Event<> onDeviceBackButtonPressed) {
    onDeviceBackButtonPressed_ = std::move(onDeviceBackButtonPressed);
}

void DeviceBackButton::UnregisterOnDeviceBackButtonPressedCallback() { onDeviceBackButtonPressed_.reset(); }

void DeviceBackButton::Update() {
    if (!Input::GetBackKeyDown() || !onDeviceBackButtonPressed_) return;
    // Cleared before the call, so a listener may register again for the next press.
    Event<> pressed = std::move(*onDeviceBackButtonPressed_);
    onDeviceBackButtonPressed_.reset();
    pressed.Raise();
}

}  // namespace kivo
