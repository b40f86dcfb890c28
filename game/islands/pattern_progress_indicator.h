#pragma once

#include <vector>

#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/ui/image.h"

namespace kivo {

// A bead row lit by a fraction. Available to scenes; nothing calls it yet.
class PatternProgressIndicator : public Behaviour {
public:
    Ref<Image> background;  // the row's backing; not read here
    std::vector<Ref<Image>> beads;

    // Bead i is shown exactly when beads × fraction > i.
    void SetProgressFromPercentage(float fraction);
};

}  // namespace kivo
