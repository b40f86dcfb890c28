#pragma once

#include "engine/core/component.h"

namespace kivo {

// Lifts a background out of the object that carries it: at start its object becomes the
// second child (index 1) of its former great-grandparent, keeping its place in the world
// (a root object when the grandparent was a root). An object with no grandparent stays where
// it is. No settings.
class BackgroundDetatcher : public Behaviour {
public:
    static constexpr int kSiblingIndex = 1;

protected:
    void Start() override;
};

}  // namespace kivo
