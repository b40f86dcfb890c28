#pragma once

#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "engine/core/object.h"

namespace kivo {

// The ironing of the builder's board, on the builder's controller object. Board loading hands
// it the board's back plate and the pattern outline.
class IronCombine : public Behaviour {
public:
    // The pegboard's back plate, once it is placed.
    Ref<GameObject> boardObj;
    // The pattern outline over the board; none for a free pegboard until it is set.
    Ref<GameObject> outlineObj;
};

}  // namespace kivo
