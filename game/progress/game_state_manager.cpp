/*
 * Holds the process's single progress record and moves it between memory and the preferences
 * store. The first GameState::Instance() call loads it, and Save writes the whole record back.
 * Packs get shared pointers into the record, so what they change there is part of the next Save
 * without being handed back. The pattern queries read the record in memory, whereas HasGameState
 * and ClearGameState look only at the stored text.
 */
#include "game/progress/game_state_manager.h"

#include <optional>

#include "engine/core/log.h"
#include "engine/store/preferences.h"
#include "game/frame/public_static_vars.h"
#include "game/progress/game_state_json.h"

namespace kivo {
namespace {

// Empty means not loaded yet. Being local to the function, the slot is created on first use,
// whatever the order in which other statics are initialized.
std::optional<GameState>& InstanceSlot() {
    static std::optional<GameState> instance;
    return instance;
}

// A stored text that cannot be read is never lost: it goes to the first "_unreadable" key
// that is free or already holds it, and the game starts with an empty record.
std::string KeepUnreadable(Preferences& store, const std::string& key, const std::string& text) {
    const std::string base = key + GameStateManager::kUnreadableKeySuffix;
    std::string target = base;
    // Tries key_unreadable, then key_unreadable_2, key_unreadable_3 and so on. Stopping at an
    // equal text keeps repeated loads of the same bad record from piling up copies.
    for (int n = 2; store.HasKey(target) && store.GetString(target) != text; ++n) {
        target = base + "_" + std::to_string(n);
    }
    store.SetString(target, text);
    return target;
}

// Calls visit for the patterns that exist, passing over null packs, absent lists and null entries.
// A visit that returns false ends the whole walk, not just the current pack.
template <class Visit>
void ForEachPattern(const IslandState& island, Visit visit) {
    for (const auto& [packName, pack] : island.contentContainerStates) {
        if (!pack || !pack->selectablePatternStates) continue;
        for (const auto& pattern : *pack->selectablePatternStates) {
            if (pattern && !visit(*pattern)) return;
        }
    }
}

}  // namespace

GameState& GameState::Instance() {
    std::optional<GameState>& instance = InstanceSlot();
    if (!instance) instance = GameStateManager::Load();
    return *instance;
}

// References obtained from Instance() are invalid after this; the next call loads from the store
// again.
void GameState::ResetInstanceForTesting() { InstanceSlot().reset(); }

void GameStateManager::Save() {
    Preferences& store = Preferences::Instance();
    // If nothing has been loaded yet, Instance() loads first, so an early Save writes the stored
    // progress back rather than an empty record over it.
    store.SetString(gameStateKey, GameStateToJson(GameState::Instance()));
    // A failed write is logged by the store, which keeps the values for its next Save.
    static_cast<void>(store.Save());
}

bool GameStateManager::HasGameState() { return Preferences::Instance().HasKey(gameStateKey); }

GameState GameStateManager::Load() {
    Preferences& store = Preferences::Instance();
    if (!store.HasKey(gameStateKey)) return GameState{};
    const std::string text = store.GetString(gameStateKey);
    Result<GameState> state = GameStateFromJson(text);
    if (state.Ok()) return std::move(state.value);
    // The copy is needed because the bad text still sits under the main key, where the next Save
    // overwrites it.
    const std::string keptUnder = KeepUnreadable(store, gameStateKey, text);
    Log::Error(state.error + ". The stored text is kept under \"" + keptUnder +
               "\" and the progress starts empty.");
    return GameState{};
}

void GameStateManager::ClearGameState() { Preferences::Instance().DeleteKey(gameStateKey); }

void GameStateManager::DeleteAllPreferences() { Preferences::Instance().DeleteAll(); }

std::shared_ptr<ContentContainerState> GameStateManager::GetContentContainerStateForCurrentIsland(
    const std::string& contentContainerStateName, std::shared_ptr<ContentContainerState> defaultState) {
    StringIslandStateDictionary& islands = GameState::Instance().islandStates;
    const std::string& islandName = PublicStaticVars::island;
    if (!islands.ContainsKey(islandName)) islands.Add(islandName, std::make_shared<IslandState>());
    StringContentContainerStateDictionary& packs = (*islands.Find(islandName))->contentContainerStates;
    // Does nothing when the name is present, so the Find below returns the stored state in that
    // case and defaultState otherwise.
    packs.Add(contentContainerStateName, std::move(defaultState));
    // Returns a shared pointer by value: it stays good when later additions move the map's
    // entries.
    return *packs.Find(contentContainerStateName);
}

std::int32_t GameStateManager::GetTotalCompletedPatternsCount() {
    std::int32_t count = 0;
    for (const auto& [islandName, island] : GameState::Instance().islandStates) {
        if (!island) continue;
        ForEachPattern(*island, [&](const SelectablePatternState& pattern) {
            if (pattern.completed) ++count;
            return true;
        });
    }
    return count;
}

bool GameStateManager::HaveCompletedPatternsOnFluorescentIsland() {
    const std::shared_ptr<IslandState>* island = GameState::Instance().islandStates.Find("Fluorescent");
    if (island == nullptr || !*island) return false;
    bool found = false;
    ForEachPattern(**island, [&](const SelectablePatternState& pattern) {
        // Stopping at the first hit matters, as each visit overwrites found: with false, true,
        // false the walk ends at the second pattern, and a third visit would reset the answer.
        found = pattern.completed;
        return !found;
    });
    return found;
}

}  // namespace kivo
