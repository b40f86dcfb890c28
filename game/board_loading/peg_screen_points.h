#pragma once

#include "engine/core/component.h"

namespace kivo {

// Lets automation scripts name the builder's pegs as "peg:N": the screen point over the
// N-th peg of the board, in the order the pegs were created.
class PegScreenPoints : public Behaviour {
protected:
    void Awake() override;
    void OnDestroy() override;
};

}  // namespace kivo
