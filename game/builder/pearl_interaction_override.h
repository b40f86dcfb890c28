#pragma once

#include "engine/core/component.h"
#include "engine/core/routine.h"
#include "engine/ui/pointer_events.h"

namespace kivo {

// Sits on a control that lies over the board: while it is pressed, touches place no beads
// and do not pan the board.
class PearlInteractionOverride : public Behaviour, public PointerDownHandler, public PointerUpHandler {
public:
    void OnPointerDown(const PointerEventData& event) override;
    void OnPointerUp(const PointerEventData& event) override;

protected:
    void OnDisable() override;

private:
    Routine ReleaseAtEndOfFrame();
    void Release();

    bool pressed_ = false;
    // This press holds bead input off.
    bool holdsInput_ = false;
    // This press locked panning.
    bool lockedPan_ = false;
    RoutineHandle pendingRelease_;
};

}  // namespace kivo
