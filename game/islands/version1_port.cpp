/*
 * Turns first-version save strings into completed and unlocked patterns in the current pack
 * states. PortIslandVersion1Saves notes the island as ported, reads its string from the
 * preferences, splits it into entries and each entry into name and flag, and hands the finished
 * ones to PortPack. Version1TestSave goes the other way and writes such a string from the table
 * below. The set of ported islands lives in memory only, so it starts empty in each process.
 */
#include "game/islands/version1_port.h"

#include <algorithm>
#include <cctype>
#include <set>

#include "engine/core/log.h"
#include "engine/store/preferences.h"

namespace kivo {
namespace {

constexpr char kEntrySeparator = '*';
constexpr char kFlagSeparator = '@';

struct TestSave {
    std::string_view island;
    std::vector<std::string_view> names;
    std::vector<std::size_t> finished;  // counting from 1
};

// The names stand in pack order, because the port pairs entry i with pack i and then compares
// names. The table is built on the first call and kept, so the returned reference stays valid.
const std::array<TestSave, 3>& TestSaves() {
    static const std::array<TestSave, 3> saves{{
        {"Princess",
         {"firkant_09_16_2015_11_59_21", "papegoeje_09_16_2015_12_08_54", "firkant_09_16_2015_12_02_08",
          "firkant_09_16_2015_12_04_32", "rund_09_16_2015_11_48_54", "prinsesse_09_16_2015_11_24_01",
          "hjerte_09_16_2015_11_56_58", "papegoeje_09_16_2015_12_36_35", "stjerne_09_16_2015_10_46_23",
          "prinsesse_09_16_2015_11_29_03", "hjerte_09_16_2015_11_54_46", "stor_firkant_09_16_2015_11_00_49",
          "rund_09_16_2015_11_52_53", "pony_09_16_2015_11_46_50", "pony_09_16_2015_11_43_59",
          "stor_firkant_09_16_2015_10_53_00", "drage_09_16_2015_12_40_36", "sommerfugl_09_16_2015_11_41_48",
          "sommerfugl_09_16_2015_11_36_01", "prinsesse_09_16_2015_11_17_18"},
         {}},
        {"Circus",
         {"sekskant_09_16_2015_13_13_50", "sekskant_09_16_2015_13_03_12", "pony_09_28_2015_12_29_14",
          "stjerne_09_16_2015_13_20_41", "stor_firkant_09_16_2015_13_52_47", "firkant_09_16_2015_12_55_40",
          "stor_firkant_09_16_2015_13_41_01", "rund_09_16_2015_12_57_54", "delfin_09_16_2015_13_08_28",
          "stor_firkant_09_16_2015_13_46_46", "stor_firkant_09_16_2015_13_35_11", "stor_firkant_09_16_2015_12_47_21",
          "sekskant_09_16_2015_13_11_22", "firkant_09_16_2015_13_18_34", "firkant_09_16_2015_13_16_21",
          "prinsesse_09_16_2015_13_29_19", "prinsesse_09_16_2015_12_52_13", "stor_firkant_09_16_2015_13_25_19",
          "stjerne_09_16_2015_13_00_30"},
         {}},
        {"Pirate",
         {"drage_09_16_2015_15_07_57", "sekskant_09_16_2015_14_51_00", "sekskant_09_16_2015_15_13_27",
          "stor_firkant_09_16_2015_14_12_26", "firkant_09_16_2015_15_03_02", "firkant_09_16_2015_15_00_54",
          "stor_firkant_09_16_2015_14_07_54", "sommerfugl_09_16_2015_14_36_35", "papegoeje_09_16_2015_14_53_06",
          "firkant_09_16_2015_14_38_33", "sekskant_09_16_2015_15_11_49", "stor_firkant_09_16_2015_14_16_47",
          "firkant_09_16_2015_14_41_09", "stor_firkant_09_16_2015_13_58_41", "prinsesse_09_16_2015_14_58_27",
          "stor_firkant_09_16_2015_14_23_04", "drage_09_16_2015_14_33_21", "delfin_09_16_2015_15_05_12",
          "firkant_09_16_2015_14_43_47", "firkant_09_16_2015_15_10_18", "stor_firkant_09_16_2015_14_29_00"},
         {2, 5, 12}},
    }};
    return saves;
}

// Held in a function so that it is built on first use, whatever the order of static
// initialisation. std::less<> allows a lookup by string_view without making a string.
std::set<std::string, std::less<>>& PortedIslands() {
    static std::set<std::string, std::less<>> islands;
    return islands;
}

// The pieces are views into text, which must outlive them. Empty pieces are kept, so later ones
// hold their position: "a**b" split at '*' gives "a", "" and "b", and an empty text gives one
// empty piece.
std::vector<std::string_view> SplitAt(std::string_view text, char separator) {
    std::vector<std::string_view> pieces;
    std::size_t start = 0;
    while (true) {
        const std::size_t end = text.find(separator, start);
        pieces.push_back(text.substr(start, end == std::string_view::npos ? std::string_view::npos : end - start));
        if (end == std::string_view::npos) return pieces;
        start = end + 1;
    }
}

bool ReadsTrue(std::string_view flag) {
    // The cast matters: std::isspace is undefined for a negative char, which bytes above 127 can
    // be.
    const auto blank = [](char c) { return std::isspace(static_cast<unsigned char>(c)) != 0; };
    while (!flag.empty() && blank(flag.front())) flag.remove_prefix(1);
    while (!flag.empty() && blank(flag.back())) flag.remove_suffix(1);
    constexpr std::string_view kTrue = "true";
    // The lengths must match too, so "tru" and "true1" fail. Only the flag's side is lowered,
    // since kTrue is already in lower case.
    return std::ranges::equal(flag, kTrue, [](char a, char b) {
        return std::tolower(static_cast<unsigned char>(a)) == b;
    });
}

// A stored pack state may lack its list or be shorter than the pack (the stored state wins over
// the asset's): port only what has a state.
bool PortPack(ContentContainerState& state, std::string_view name) {
    if (!state.selectablePatternStates || state.selectablePatternStates->empty()) return false;
    const auto& patterns = *state.selectablePatternStates;
    const std::shared_ptr<SelectablePatternState>& first = patterns.front();
    // The last check before the first write: a pack whose first pattern has another name is left
    // wholly unchanged.
    if (first == nullptr || first->spritePath != name) return false;
    state.lastCompletedIndex = 0;
    first->completed = true;
    // A pack with a single pattern has nothing to unlock but still counts as changed.
    if (patterns.size() > 1 && patterns[1] != nullptr) patterns[1]->unlocked = true;
    return true;
}

}  // namespace

std::string Version1TestSave(std::string_view island) {
    for (const TestSave& save : TestSaves()) {
        if (save.island != island) continue;
        std::string text;
        for (std::size_t i = 0; i < save.names.size(); ++i) {
            if (i > 0) text += kEntrySeparator;
            // The loop counts from 0 and the table from 1: for Pirate, i = 1 looks for 2 and finds
            // it, so the second entry becomes "sekskant_09_16_2015_14_51_00@True".
            const bool finished = std::ranges::find(save.finished, i + 1) != save.finished.end();
            text += std::string(save.names[i]) + kFlagSeparator + (finished ? "True" : "False");
        }
        return text;
    }
    return {};
}

std::vector<std::size_t> PortIslandVersion1Saves(const std::string& island,
                                                 std::span<const std::shared_ptr<ContentContainerState>> packStates) {
    // Noted before the string is looked for, so an island without a string, or with one that
    // changes nothing, also counts as ported.
    PortedIslands().insert(island);
    const Preferences& store = Preferences::Instance();
    if (!store.HasKey(island)) {
        Log::Info("No saves to port for " + island);
        return {};
    }
    // Must stay alive and unchanged through the loop, since entries and parts are views into it.
    const std::string saved = store.GetString(island);
    const std::vector<std::string_view> entries = SplitAt(saved, kEntrySeparator);
    std::vector<std::size_t> ported;
    // Ends with the shorter of the two lists, so surplus entries or surplus packs are ignored.
    for (std::size_t i = 0; i < entries.size() && i < packStates.size(); ++i) {
        const std::vector<std::string_view> parts = SplitAt(entries[i], kFlagSeparator);
        // An entry without '@' has one part and is skipped; anything after a second '@' is
        // ignored. Skipping does not disturb the pairing, because i indexes both lists.
        if (parts.size() < 2 || !ReadsTrue(parts[1]) || packStates[i] == nullptr) continue;
        if (PortPack(*packStates[i], parts[0])) ported.push_back(i);
    }
    Log::Info("ported saves for " + island);
    return ported;
}

bool HasPortedVersion1Saves(std::string_view island) { return PortedIslands().contains(island); }

void ForgetPortedVersion1SavesForTesting() { PortedIslands().clear(); }

}  // namespace kivo
