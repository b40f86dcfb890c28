#include "engine/core/object.h"

#include <vector>

namespace kivo {
namespace {

struct Slot {
    Object* object = nullptr;
    std::uint32_t generation = 1;
};

// Slot 0 is never handed out, so a zero index means "none".
std::vector<Slot>& Slots() {
    static std::vector<Slot> slots(1);
    return slots;
}

std::vector<std::uint32_t>& FreeSlots() {
    static std::vector<std::uint32_t> free;
    return free;
}

}  // namespace

Object::Object() {
    auto& slots = Slots();
    auto& free = FreeSlots();
    if (free.empty()) {
        slotIndex_ = static_cast<std::uint32_t>(slots.size());
        slots.push_back(Slot{});
    } else {
        slotIndex_ = free.back();
        free.pop_back();
    }
    slots[slotIndex_].object = this;
    slotGeneration_ = slots[slotIndex_].generation;
}

Object::~Object() {
    Slot& slot = Slots()[slotIndex_];
    slot.object = nullptr;
    ++slot.generation;
    FreeSlots().push_back(slotIndex_);
}

Object* Object::Lookup(std::uint32_t index, std::uint32_t generation) {
    const auto& slots = Slots();
    if (index >= slots.size()) return nullptr;
    const Slot& slot = slots[index];
    return slot.generation == generation ? slot.object : nullptr;
}

}  // namespace kivo
