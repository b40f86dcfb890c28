/*
 * Fills in progress directly in the game state, pack by pack, with a random draw deciding which
 * packs are completed.
 */
#include "game/islands/demo_progress.h"

#include "engine/core/log.h"
#include "engine/math/random.h"
#include "game/progress/game_state.h"

namespace kivo {

void SetIslandStateCompletePercentageWithATouchOfRandom(const std::string& islandName, float completedPercentage) {
    const std::shared_ptr<IslandState>* island = GameState::Instance().islandStates.Find(islandName);
    if (island == nullptr || *island == nullptr) {
        Log::Warning("No progress of the island " + islandName + " to complete");
        return;
    }
    for (auto& [name, pack] : (*island)->contentContainerStates) {
        // Drawn before the null test, so an empty entry uses up a number too and the later packs'
        // draws stay the same.
        const float r = Random::Default().Value();
        // At 0.7 a draw of 0.4 completes the pack and 0.9 skips it; at 0 no pack is completed.
        if (!(completedPercentage > r) || pack == nullptr) continue;
        if (!pack->selectablePatternStates) {
            Log::Warning("The pack " + name + " of " + islandName + " has no patterns to complete");
            continue;
        }
        for (const std::shared_ptr<SelectablePatternState>& pattern : *pack->selectablePatternStates) {
            if (pattern == nullptr) continue;
            pattern->unlocked = true;
            pattern->completed = true;
        }
        // Index 2 is the third entry, whose picture the pack then shows.
        pack->lastCompletedIndex = 2;
    }
}

}  // namespace kivo
