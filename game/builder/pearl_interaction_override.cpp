#include "game/builder/pearl_interaction_override.h"

#include "game/builder/navigation_control.h"
#include "game/builder/pearl_interaction.h"

namespace kivo {

void PearlInteractionOverride::OnPointerDown(const PointerEventData&) {
    // A second finger on the same control adds no second hold: the control is pressed or not.
    if (!holdsInput_) {
        if (PearlInteraction* beads = PearlInteraction::Instance()) {
            beads->inputGate.Take(InputOffReason::controlPressed);
            holdsInput_ = true;
        }
    }
    NavigationControl* navigation = NavigationControl::Instance();
    if (navigation != nullptr && navigation->navMode) {
        navigation->lockPan = true;
        lockedPan_ = true;
    }
    pressed_ = true;
    if (pendingRelease_) {
        StopCoroutine(pendingRelease_);
        pendingRelease_ = {};
    }
}

void PearlInteractionOverride::OnPointerUp(const PointerEventData&) {
    if (!pressed_) return;
    pressed_ = false;
    pendingRelease_ = StartCoroutine(ReleaseAtEndOfFrame());
}

// A control hidden while pressed hears no release; it lets go at once so that neither bead
// input nor panning stays locked.
void PearlInteractionOverride::OnDisable() {
    if (pressed_ || pendingRelease_) Release();
}

Routine PearlInteractionOverride::ReleaseAtEndOfFrame() {
    co_await EndOfFrame();
    pendingRelease_ = {};
    Release();
}

void PearlInteractionOverride::Release() {
    pressed_ = false;
    pendingRelease_ = {};
    NavigationControl* navigation = NavigationControl::Instance();
    // A pan lock outlives navigation mode when the press left it (the exit button): it is
    // cleared whatever the mode now, or panning would stay dead on the next visit.
    if (lockedPan_ && navigation != nullptr) navigation->lockPan = false;
    lockedPan_ = false;
    if (holdsInput_) {
        if (PearlInteraction* beads = PearlInteraction::Instance()) beads->inputGate.GiveBack(InputOffReason::controlPressed);
    }
    holdsInput_ = false;
}

}  // namespace kivo
