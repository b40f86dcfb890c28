#pragma once

#include <string>

#include "engine/core/world.h"

namespace kivo {

// What steps a world frame by frame for an automation script: headless at a fixed step as
// fast as it goes, or a window in real time.
class FrameLoop {
public:
    virtual ~FrameLoop() = default;

    virtual World& world() = 0;
    // One frame; none (and false) once the run is over.
    virtual bool StepFrame() = 0;
    // Why the run is over, once StepFrame said so.
    virtual std::string StopReason() const = 0;
};

}  // namespace kivo
