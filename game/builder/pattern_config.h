#pragma once

#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/result.h"
#include "engine/math/color.h"

namespace kivo {

// One bead of a pattern: its position key, kept exactly as the text has it.
struct PatternBead {
    std::string key;
    Color32 color;

    friend bool operator==(const PatternBead&, const PatternBead&) = default;
};

// A pattern configuration text: "board.svg@colour;colour;@key*colour;key*colour".
struct PatternConfig {
    std::string pegBoardFile;
    std::vector<Color32> usedColors;
    std::vector<PatternBead> beads;  // in text order
};

// Reads a pattern text; sections after the third are ignored. A malformed text
// fails with an error naming the pattern and the entry at fault.
Result<PatternConfig> ReadPatternConfig(std::string_view patternName, std::string_view text);

// The text that ReadPatternConfig reads, UTF-8 as given, without a byte-order mark.
std::string WritePatternConfig(std::string_view pegBoardName, std::span<const Color32> usedColors,
                               std::span<const PatternBead> beads);

}  // namespace kivo
