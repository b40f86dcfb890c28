#pragma once

#include <chrono>
#include <fstream>
#include <memory>
#include <string>

#include "engine/core/world.h"

namespace kivo {

// Writes one line per frame: the frame number, the game time in seconds, and the
// milliseconds spent in the game logic (steps 1-7 of the frame) and in rendering (step 8).
// Times are wall-clock: the renderer's work includes the driver's threads.
class FrameStats {
public:
    // None, with the reason in error, when the file cannot be created.
    static std::unique_ptr<FrameStats> Open(World& world, const std::string& path, std::string& error);

    // Around each World::Step.
    void BeginFrame();
    void EndFrame();

    // Flushes the file; false with the reason when lines were lost.
    bool Close(std::string& error);

private:
    using Clock = std::chrono::steady_clock;
    // Filled by the world's render-phase hooks, which may outlive this object.
    struct Marks {
        Clock::time_point renderStart;
        Clock::time_point renderEnd;
    };

    FrameStats(World& world, std::ofstream file, std::string path);

    World& world_;
    std::ofstream file_;
    std::string path_;
    std::shared_ptr<Marks> marks_;
    Clock::time_point frameStart_;
};

}  // namespace kivo
