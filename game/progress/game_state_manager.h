#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "game/progress/game_state.h"

namespace kivo {

// The progress record's store operations and queries, on the process-wide preferences store.
class GameStateManager {
public:
    // Writes GameState::Instance() under the key and has the store write itself out at once.
    static void Save();
    static bool HasGameState();
    // A new record from the stored text, or an empty one. Leaves GameState::Instance() alone.
    static GameState Load();
    // Deletes the stored record only; the record in memory stays as it is.
    static void ClearGameState();
    // Deletes every key of the store, whoever wrote it.
    static void DeleteAllPreferences();

    // The pack's state on the current island: the stored one when the pack is known (the
    // offered state is then dropped), else defaultState itself, registered. Does not save.
    static std::shared_ptr<ContentContainerState> GetContentContainerStateForCurrentIsland(
        const std::string& contentContainerStateName, std::shared_ptr<ContentContainerState> defaultState);

    static std::int32_t GetTotalCompletedPatternsCount();
    static bool HaveCompletedPatternsOnFluorescentIsland();

    // Where a stored text that cannot be read is kept.
    static constexpr const char* kUnreadableKeySuffix = "_unreadable";

private:
    static constexpr const char* gameStateKey = "game_state_V_1.1";
};

}  // namespace kivo
