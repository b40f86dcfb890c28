#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "game/progress/ordered_string_map.h"

namespace kivo {

// Base of every progress record.
struct PersistibleState {};

struct SelectablePatternState : PersistibleState {
    bool unlocked = false;
    bool completed = false;
    bool useGreyScaleBuilder = false;
    std::optional<std::string> spritePath;
};

// Pattern states are shared, not copied: the selection screen and the shared
// run-time context hold the very entries that are saved.
struct ContentContainerState : PersistibleState {
    std::int32_t lastCompletedIndex = -1;
    std::optional<std::vector<std::shared_ptr<SelectablePatternState>>> selectablePatternStates;
};

// Pack name → the pack's state, the very object the pack registered.
struct StringContentContainerStateDictionary : OrderedStringMap<std::shared_ptr<ContentContainerState>> {};

struct IslandState : PersistibleState {
    StringContentContainerStateDictionary contentContainerStates;
};

// Island name → the island's state.
struct StringIslandStateDictionary : OrderedStringMap<std::shared_ptr<IslandState>> {};

struct GameState : PersistibleState {
    StringIslandStateDictionary islandStates;

    // The one record of the process, loaded from the store on first access and kept until
    // the process ends.
    static GameState& Instance();
    // Forgets the loaded record, as a new process would; tests only.
    static void ResetInstanceForTesting();
};

}  // namespace kivo
