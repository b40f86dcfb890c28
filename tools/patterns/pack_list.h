#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/core/result.h"

namespace kivo {

inline constexpr std::size_t kPatternsPerPack = 3;

// How one pattern is drawn: a design and the changes made to it, in this order: scale (motifs
// only), recolour, mono, outline, fill, frame. The design words are checked when it is painted.
struct PatternRecipe {
    std::string name;
    bool greyScale = false;                                      // the pattern's useGreyScaleBuilder
    std::vector<std::string> design;                             // the design's word and its arguments: "motif", "car"
    int scale = 1;                                               // every motif cell becomes scale × scale beads
    std::vector<std::pair<std::string, std::string>> recolours;  // colour → colour
    std::string mono;                                            // every bead in this colour
    std::string outline;                                         // beads next to an empty place or the board's edge
    std::string fill;                                            // every peg the design leaves empty
    std::string frame;                                           // the pegs along the board's edge, frameWidth deep
    int frameWidth = 0;
    std::size_t line = 0;
};

struct PackEntry {
    std::string name;  // the pack's object name, its key in the progress record: "Pack01"
    std::vector<PatternRecipe> patterns;
};

// The packs of one island in island order, authored in content/islands/<Island>.packs:
//   pack Pack01
//     firkant_03_01_2016_09_00_00        motif car
//     stor_firkant_03_01_2016_09_01_00   motif car scale 2 outline black
//     grey stor_firkant_03_01_2016_09_02_00 motif car scale 2 frame 2 light_grey
// Packs are named Pack01, Pack02, … in order and hold three patterns each, the third in the
// grayscale builder; a pattern line starting with "grey" is a grayscale pattern.
struct PackList {
    std::string island;
    std::vector<PackEntry> packs;
};

Result<PackList> ParsePackList(std::string_view island, std::string_view text);

// A pack's first pattern starts unlocked, and so does every pattern after a grayscale one:
// finishing a grayscale pattern unlocks nothing, so its successor could never open otherwise.
bool StartsUnlocked(const PackEntry& pack, std::size_t index);

// The board word of a pattern name of the form word_MM_DD_YYYY_HH_MM_SS ("stor_firkant" of
// "stor_firkant_09_16_2015_11_00_49"), or nothing when the name has another form.
std::optional<std::string> PatternBoard(std::string_view patternName);

}  // namespace kivo
