#pragma once

#include <vector>

#include "engine/core/component.h"
#include "engine/core/object.h"

namespace kivo {

class Button;

// Takes a screen's back key to its own back controls through the scene's DeviceBackButton: a
// press clicks the first of the controls that a tap at its middle would click now, so the key
// does exactly what the control does, and nothing while a loading screen, a dialog or an
// animation holds the controls (hidden, switched off, slid off the screen or covered).
// Registers at start and again after every press.
class BackKeyControls : public Behaviour {
public:
    std::vector<Ref<Button>> controls;

protected:
    void Start() override;

private:
    void Register();
    void Pressed();
};

}  // namespace kivo
