#pragma once

#include <cstddef>
#include <cstdint>
#include <deque>
#include <optional>
#include <vector>

#include "engine/math/color.h"
#include "engine/math/types.h"

namespace kivo {

// One change of the board: a bead of a colour put on a peg or taken off it, at its place among
// the placed beads.
struct BeadChange {
    bool put = true;  // false: taken off
    Vec2 peg{0.0f};
    Color32 color;
    std::int32_t index = 0;
};

// What the builder's undo and redo buttons step through: the board's changes in steps, a tap,
// a swipe, a drag or a delete-all each one step, undone and redone as one.
class BoardHistory {
public:
    // The oldest steps beyond this are forgotten.
    static constexpr std::size_t kMaxSteps = 500;

    // Adds the change to the open step; what was undone can no longer be redone.
    void Record(const BeadChange& change);
    // Closes the open step; one without changes is no step.
    void EndStep();
    bool CanUndo() const { return !done_.empty() || !open_.empty(); }
    bool CanRedo() const { return !undone_.empty(); }
    // The last step, now undone: its changes in the order they were made.
    std::optional<std::vector<BeadChange>> TakeUndo();
    // The last undone step, now done again.
    std::optional<std::vector<BeadChange>> TakeRedo();
    void Clear();

private:
    std::deque<std::vector<BeadChange>> done_;
    std::vector<std::vector<BeadChange>> undone_;
    std::vector<BeadChange> open_;
};

}  // namespace kivo
