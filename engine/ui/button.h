#pragma once

#include "engine/ui/selectable.h"
#include "engine/ui/ui_event.h"

namespace kivo {

// Clicked by a press and a release over it while it is interactable.
class Button : public Selectable, public PointerClickHandler {
public:
    UiEvent<> onClick;

    void OnPointerClick(const PointerEventData& event) override;
};

}  // namespace kivo
