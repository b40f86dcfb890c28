#pragma once

#include <array>
#include <cstddef>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "game/progress/game_state.h"

namespace kivo {

// The first version kept, per island, one preferences string under the island's name: an entry
// per pack, in the island's pack order, "patternName@True" when the pack's first pattern was
// finished ("False" otherwise), the entries separated by '*'. The start-up looks for these
// strings on three islands, in this order.
inline constexpr std::array<std::string_view, 3> kVersion1Islands{"Princess", "Circus", "Pirate"};

// The first version's string for one of kVersion1Islands as the game's test data has it (the
// launch mode TestPortOfVersion1Saves): Pirate's packs 2, 5 and 12 (counting from 1) finished,
// everything else not. Empty for any other island.
std::string Version1TestSave(std::string_view island);

// The island port: applies the first-version string stored under the island's name to the
// island's packs. packStates are the states the packs registered, in the island's pack order
// (IslandSetup.islandContents), so call it once the island's packs exist. Entry i whose name is
// the spritePath of pack i's first pattern and whose flag reads "true" (any case, blanks around
// ignored) completes that pattern, unlocks the second and sets lastCompletedIndex to 0; every
// other entry changes nothing. Logs "No saves to port for <island>" without a string, else
// "ported saves for <island>". Neither saves nor deletes the string (the start-up does both).
// Returns the indices of the packs it changed, to be redrawn.
std::vector<std::size_t> PortIslandVersion1Saves(const std::string& island,
                                                 std::span<const std::shared_ptr<ContentContainerState>> packStates);

// Whether the island port has run for the island in this process. The start-up deletes an
// island's first-version string only then: an island whose packs never came (missing content)
// keeps its string for a later start instead of losing it.
bool HasPortedVersion1Saves(std::string_view island);
// Forgets which islands were ported, as a new process would; tests only.
void ForgetPortedVersion1SavesForTesting();

}  // namespace kivo
