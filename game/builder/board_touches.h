#pragma once

#include <array>
#include <cstdint>

#include "engine/input/touch_tracker.h"
#include "engine/math/types.h"

namespace kivo {

// What bead input keeps of one finger's touch from its first frame to its last.
struct BoardTouch {
    std::int32_t fingerId = -1;
    // The touch began while bead input was on: bead input follows it.
    bool followed = false;
    // It also began on the board, not on a control: it may place, delete and swipe beads.
    bool onBoard = false;
    // It has become a swipe.
    bool swiping = false;
    // The screen point up to which its path has been followed.
    Vec2 pathEnd{0.0f};
};

// The touches of the fingers now on the screen, kept by finger id without allocating.
class BoardTouches {
public:
    // The finger's new touch, in place of anything kept of an earlier one.
    BoardTouch& Begin(std::int32_t fingerId, Vec2 position);
    // The finger's touch; none for a finger that went down before bead input saw it.
    BoardTouch* Find(std::int32_t fingerId);
    void End(std::int32_t fingerId);

private:
    std::array<BoardTouch, TouchTracker::kMaxTouches> touches_{};
};

}  // namespace kivo
