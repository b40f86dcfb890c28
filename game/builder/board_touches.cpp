#include "game/builder/board_touches.h"

namespace kivo {

BoardTouch& BoardTouches::Begin(std::int32_t fingerId, Vec2 position) {
    BoardTouch* slot = Find(fingerId);
    if (slot == nullptr) slot = Find(-1);
    // Every slot taken means ends were missed while bead input was switched off as a component:
    // the first slot's touch is the one given up.
    if (slot == nullptr) slot = &touches_.front();
    *slot = BoardTouch{};
    slot->fingerId = fingerId;
    slot->pathEnd = position;
    return *slot;
}

BoardTouch* BoardTouches::Find(std::int32_t fingerId) {
    for (BoardTouch& touch : touches_) {
        if (touch.fingerId == fingerId) return &touch;
    }
    return nullptr;
}

void BoardTouches::End(std::int32_t fingerId) {
    if (BoardTouch* touch = Find(fingerId)) *touch = BoardTouch{};
}

}  // namespace kivo
