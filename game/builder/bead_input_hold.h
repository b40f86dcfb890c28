#pragma once

#include "engine/core/component.h"
#include "game/builder/bead_input_gate.h"

namespace kivo {

// Sits on a panel shown over the board, such as a dialog: while the panel is shown, bead input
// is held off for its reason.
class BeadInputHold : public Behaviour {
public:
    InputOffReason reason = InputOffReason::dialog;

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    bool holds_ = false;
};

}  // namespace kivo
