#pragma once

#include "engine/app/frame_loop.h"
#include "engine/app/frame_stats.h"
#include "engine/core/world.h"

namespace kivo {

// Runs a world without a window, one frame per fixed step, as fast as it goes.
class HeadlessLoop : public FrameLoop {
public:
    explicit HeadlessLoop(World& world, FrameStats* stats = nullptr) : world_(world), stats_(stats) {}

    World& world() override { return world_; }

    // One frame; none (and false) once the game asked to quit or the process was interrupted.
    bool StepFrame() override;
    std::string StopReason() const override;
    bool finished() const;

    // Frames until the game quits, or until `seconds` of game time have passed when above 0.
    void Run(double seconds);

    // From now on SIGINT and SIGTERM end every headless loop after its current frame.
    static void StopOnInterrupt();
    static bool interrupted();

private:
    World& world_;
    FrameStats* stats_;
};

}  // namespace kivo
