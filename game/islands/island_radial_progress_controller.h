#pragma once

#include <vector>

#include "engine/core/component.h"
#include "engine/core/object.h"
#include "game/islands/island_radial_progress.h"

namespace kivo {

// The main menu's progress rings, slid in or hidden together. The scene builder fills
// radialProgessElements with every island's ring.
class IslandRadialProgressController : public Behaviour {
public:
    std::vector<Ref<IslandRadialProgress>> radialProgessElements;

    // HandleIntro of every ring, in list order.
    void HandleIntro();
    // ResetScaleAndPosition of every ring, in list order.
    void DoReset();
};

}  // namespace kivo
