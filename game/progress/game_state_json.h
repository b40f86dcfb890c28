#pragma once

#include <string>
#include <string_view>

#include "engine/core/result.h"
#include "game/progress/game_state.h"

namespace kivo {

// The stored form of the progress record: compact JSON, members in declared
// order, map entries in insertion order, null for an absent list or string.
std::string GameStateToJson(const GameState& state);

// Maps members by name onto new records: a missing member keeps its
// constructor value and an unknown one is ignored. Text that is not JSON or
// has the wrong shape fails with a message.
Result<GameState> GameStateFromJson(std::string_view text);

}  // namespace kivo
