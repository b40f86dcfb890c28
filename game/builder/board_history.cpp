/*
 * Changes gather in open_, EndStep moves them to done_, and undo and redo pass whole steps between
 * the backs of done_ and undone_.
 */
#include "game/builder/board_history.h"

#include <utility>

namespace kivo {

void BoardHistory::Record(const BeadChange& change) {
    undone_.clear();
    open_.push_back(change);
}

void BoardHistory::EndStep() {
    if (open_.empty()) return;
    done_.push_back(std::move(open_));
    open_.clear();
    // The front is the oldest step.
    if (done_.size() > kMaxSteps) done_.pop_front();
}

std::optional<std::vector<BeadChange>> BoardHistory::TakeUndo() {
    // Changes still open become the last step, so they are what gets undone.
    EndStep();
    if (done_.empty()) return std::nullopt;
    undone_.push_back(std::move(done_.back()));
    done_.pop_back();
    return undone_.back();
}

std::optional<std::vector<BeadChange>> BoardHistory::TakeRedo() {
    EndStep();
    if (undone_.empty()) return std::nullopt;
    done_.push_back(std::move(undone_.back()));
    undone_.pop_back();
    return done_.back();
}

void BoardHistory::Clear() {
    done_.clear();
    undone_.clear();
    open_.clear();
}

}  // namespace kivo
