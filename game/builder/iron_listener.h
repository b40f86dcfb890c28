#pragma once

#include "engine/core/component.h"

namespace kivo {

// What the iron's drag reports to the ironing beside it: the iron moved under its finger, and
// that finger lifted. Bead input sits below the ironing, so it knows the ironing only as this.
class IronListener : public Behaviour {
public:
    // On every move of the ironing finger in ironing mode.
    virtual void IroningBegan() = 0;
    // When the ironing finger lifts after moving.
    virtual void IroningStopped() = 0;
};

}  // namespace kivo
