/*
 * Copies the undo and redo state to the buttons each frame; without a PearlInteraction both are
 * switched off.
 */
#include "game/builder/history_buttons.h"

#include "game/builder/pearl_interaction.h"

namespace kivo {

void HistoryButtons::LateUpdate() {
    const PearlInteraction* beads = PearlInteraction::Instance();
    if (undoBtn) undoBtn->interactable = beads != nullptr && beads->CanUndo();
    if (redoBtn) redoBtn->interactable = beads != nullptr && beads->CanRedo();
}

}  // namespace kivo
