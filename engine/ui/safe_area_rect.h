#pragma once

#include "engine/core/component.h"
#include "engine/device/screen.h"
#include "engine/math/types.h"

namespace kivo {

// Keeps its rect on the screen's safe area, as anchors within a parent that covers the
// screen (a screen-space canvas): controls placed under it stay clear of a notch on every
// screen, and follow when the window or the safe area changes.
class SafeAreaRect final : public Behaviour {
protected:
    void Awake() override;
    void Update() override;

private:
    void Fit();

    PixelRect fittedArea_{};
    Vec2 fittedScreen_{0.0f};
};

}  // namespace kivo
