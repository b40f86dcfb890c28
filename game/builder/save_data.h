#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/result.h"
#include "engine/math/color.h"
#include "engine/math/types.h"

namespace kivo {

// The recent-board snapshot; element i of each list describes bead i.
struct SaveData {
    std::vector<Vec2> pos;
    std::vector<std::int32_t> color;  // palette index of the bead's colour, -1 when it had none
    // The bead's colour itself, so that a changed palette arrangement does not
    // recolour a restored board. Empty in snapshots written without it.
    std::vector<Color32> rgba;

    friend bool operator==(const SaveData&, const SaveData&) = default;
};

// Compact JSON, members pos, color, rgba in this order; each float is written
// as the shortest decimal that reads back to the same float.
std::string SaveDataToJson(const SaveData& data);

// Reads members by name: a missing one stays empty, unknown ones are ignored.
// Lists of different lengths are read as they are: their common beads are the
// valid part, which restoring puts back (PearlInteraction::AutoPopulate), naming
// the rest in its one log line. Text that is not JSON or has the wrong shape
// fails with a message.
Result<SaveData> SaveDataFromJson(std::string_view text);

}  // namespace kivo
