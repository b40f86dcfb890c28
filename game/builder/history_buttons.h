#pragma once

#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/ui/button.h"

namespace kivo {

// The builder's undo and redo buttons: each looks pressable, and reacts, only while bead input
// has a step to undo or to redo; otherwise it is greyed and a tap on it does nothing. On the
// buttons' holder.
class HistoryButtons : public Behaviour {
public:
    Ref<Button> undoBtn;
    Ref<Button> redoBtn;

protected:
    // After the frame's touches, routines and tweens, so that the buttons show the board the
    // frame ends with.
    void LateUpdate() override;
};

}  // namespace kivo
