#pragma once

#include <array>
#include <string>
#include <string_view>

namespace kivo {

// The demo progress (launch mode CheatProgessWithMostStuffUnlocked) completes seven islands;
// "Cloud" and "Jungle" are left as they are. Their packs are made to exist in this order…
inline constexpr std::array<std::string_view, 7> kDemoIslands{"Princess",    "Circus",  "Pirate",    "Christmas",
                                                              "Fluorescent", "Traffic", "Underwater"};
// …and completed in this one.
inline constexpr std::array<std::string_view, 7> kDemoCompletionOrder{
    "Pirate", "Circus", "Princess", "Christmas", "Fluorescent", "Traffic", "Underwater"};

// Completes packs of an island that has an entry in the game state: each pack, in the record's
// order, draws one number r from 0…1 (Random::Default()) and, when completedPercentage > r, has
// every pattern unlocked and completed and lastCompletedIndex 2. An island without an entry, or a
// pack without a list, is left alone and logged. Does not save.
void SetIslandStateCompletePercentageWithATouchOfRandom(const std::string& islandName, float completedPercentage);

}  // namespace kivo
