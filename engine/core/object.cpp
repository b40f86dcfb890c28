#include "engine/core/object.h"

#include <algorithm>
#include <array>
#include <atomic>
#include <cstdlib>
#include <functional>
#include <memory>
#include <mutex>
#include <vector>

#include "engine/core/log.h"

namespace kivo {
namespace {

// Generations start at 1, so they differ from the 0 of an empty Ref.
struct Slot {
    Object* object = nullptr;
    std::uint32_t generation = 1;
};

// Slots live in chunks that never move, so a lookup on the main thread needs no
// lock while a worker thread (an asset decoder) creates or destroys objects.
constexpr std::uint32_t kChunkBits = 12;
// The high bits of an index choose the chunk and the low 12 the slot: index 5000 is chunk 1, slot
// 904 (5000 - 4096).
constexpr std::uint32_t kChunkSize = 1u << kChunkBits;
constexpr std::uint32_t kMaxChunks = 1u << 16;

using Chunk = std::array<Slot, kChunkSize>;

struct SlotTable {
    std::array<std::atomic<Chunk*>, kMaxChunks> chunks{};
    std::mutex mutex;
    // A min-heap: the lowest free slot is handed out first, so objects made together sit together
    // in the table and a whole board destroyed at once walks it in order rather than at random.
    std::vector<std::uint32_t> freeSlots;
    std::uint32_t nextUnused = 1;  // slot 0 is never handed out: a zero index means "none"

    ~SlotTable() {
        for (auto& chunk : chunks) delete chunk.load();
    }

    Slot& At(std::uint32_t index) { return (*chunks[index >> kChunkBits].load(std::memory_order_acquire))[index & (kChunkSize - 1)]; }
};

SlotTable& Table() {
    static SlotTable table;
    return table;
}

}  // namespace

Object::Object() {
    SlotTable& table = Table();
    std::lock_guard lock(table.mutex);
    if (!table.freeSlots.empty()) {
        std::pop_heap(table.freeSlots.begin(), table.freeSlots.end(), std::greater<>());
        slotIndex_ = table.freeSlots.back();
        table.freeSlots.pop_back();
    } else {
        slotIndex_ = table.nextUnused++;
        const std::uint32_t chunk = slotIndex_ >> kChunkBits;
        if (chunk >= kMaxChunks) {
            Log::Error("Too many live objects for the slot table.");
            std::abort();
        }
        if (table.chunks[chunk].load(std::memory_order_relaxed) == nullptr) {
            table.chunks[chunk].store(new Chunk{}, std::memory_order_release);
        }
    }
    Slot& slot = table.At(slotIndex_);
    slot.object = this;
    slotGeneration_ = slot.generation;
}

Object::~Object() {
    SlotTable& table = Table();
    std::lock_guard lock(table.mutex);
    Slot& slot = table.At(slotIndex_);
    slot.object = nullptr;
    ++slot.generation;
    table.freeSlots.push_back(slotIndex_);
    std::push_heap(table.freeSlots.begin(), table.freeSlots.end(), std::greater<>());
}

Object* Object::Lookup(std::uint32_t index, std::uint32_t generation) {
    SlotTable& table = Table();
    // The range check comes first, since an index past the last chunk would read outside the
    // array.
    Chunk* chunk = index >> kChunkBits < kMaxChunks ? table.chunks[index >> kChunkBits].load(std::memory_order_acquire)
                                                    : nullptr;
    if (chunk == nullptr) return nullptr;
    const Slot& slot = (*chunk)[index & (kChunkSize - 1)];
    return slot.generation == generation ? slot.object : nullptr;
}

}  // namespace kivo
