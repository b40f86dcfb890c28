#include "game/scene_flow/back_key_controls.h"

#include "engine/core/event.h"
#include "engine/device/screen.h"
#include "engine/ui/button.h"
#include "engine/ui/event_system.h"
#include "engine/ui/rect_transform.h"
#include "game/frame/device_back_button.h"

namespace kivo {
namespace {

// Whether a tap at the middle of the control would click it now.
bool WouldTapClick(const Button& control) {
    const RectTransform* rect = AsRectTransform(&control.transform());
    if (rect == nullptr || !control.IsInteractable()) return false;
    const auto corners = rect->GetWorldCorners();
    const Vec2 middle((corners[0] + corners[2]) * 0.5f);
    const bool onScreen = middle.x >= 0.0f && middle.y >= 0.0f && middle.x <= static_cast<float>(Screen::width()) &&
                          middle.y <= static_cast<float>(Screen::height());
    return onScreen && EventSystem::current().ClickTargetAt(middle) == &control.gameObject();
}

}  // namespace

void BackKeyControls::Start() { Register(); }

void BackKeyControls::Register() {
    DeviceBackButton* backButton = DeviceBackButton::Instance();
    if (backButton == nullptr) return;
    Event<> pressed;
    pressed.Add(this, [self = Ref<BackKeyControls>(this)] {
        if (self) self->Pressed();
    });
    backButton->SetOnDeviceBackButtonPressed(std::move(pressed));
}

void BackKeyControls::Pressed() {
    // Again first, so the next press is taken too, whatever the click goes on to do.
    Register();
    for (const Ref<Button>& control : controls) {
        if (!control || !WouldTapClick(*control)) continue;
        control->onClick.Invoke();
        return;
    }
}

}  // namespace kivo
