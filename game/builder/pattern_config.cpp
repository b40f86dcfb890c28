/*
 * Turns a pattern's text into a PatternConfig and back. Reading takes the board name, the used
 * colours and the beads in that order and stops at the first fault, so a config is returned only
 * when all three have passed. The helpers for colours and beads leave a bare reason in the error
 * string, and ReadPatternConfig then puts the pattern, and for a bead its entry, in front of it.
 */
#include "game/builder/pattern_config.h"

#include <set>

#include "engine/io/files.h"
#include "game/builder/color_string.h"
#include "game/builder/invariant_number.h"
#include "game/builder/position_key.h"
#include "game/builder/text_split.h"

namespace kivo {
namespace {

constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";

// White space and byte-order marks around the name never belong to a file name;
// dropping them spares hand-edited texts, and the written text starts with no mark.
std::string_view BoardFileName(std::string_view section) {
    section = TrimWhiteSpace(section);
    // A loop, since dropping one mark can uncover more white space or another mark.
    while (section.starts_with(kByteOrderMark)) {
        section = TrimWhiteSpace(section.substr(kByteOrderMark.size()));
    }
    return section;
}

std::optional<PatternBead> ReadBead(std::string_view entry, std::string& error) {
    const std::vector<std::string_view> parts = Split(entry, '*');
    if (parts.size() != 2) {
        error = parts.size() == 1 ? "no \"*\" between key and colour" : "more than one \"*\"";
        return std::nullopt;
    }
    // The parsed numbers serve only as a check; the bead keeps the key's text.
    if (!ParsePositionKey(parts[0])) {
        error = "the key \"" + std::string(parts[0]) + "\" is not two numbers";
        return std::nullopt;
    }
    const auto color = ParseColorString(parts[1], error);
    if (!color) {
        return std::nullopt;
    }
    // The key is kept untrimmed: keys are compared as exact text.
    return PatternBead{std::string(parts[0]), *color};
}

}  // namespace

std::optional<PatternConfig> ReadPatternConfig(std::string_view patternName, std::string_view text,
                                               std::string& error) {
    const std::string pattern = "Pattern \"" + std::string(patternName) + "\"";
    const std::vector<std::string_view> sections = Split(text, '@');
    if (sections.size() < 3) {
        error = pattern + " has " + std::to_string(sections.size()) +
                " sections, not the three \"board@colours@beads\"";
        return std::nullopt;
    }

    PatternConfig config;
    config.pegBoardFile = BoardFileName(sections[0]);
    if (config.pegBoardFile.empty()) {
        error = pattern + " names no pegboard";
        return std::nullopt;
    }
    if (!IsPlainFileName(config.pegBoardFile)) {
        error = pattern + " names the pegboard \"" + config.pegBoardFile +
                "\", which is not a plain file name (a path separator or \"..\"); it is not read";
        return std::nullopt;
    }
    auto usedColors = ParseUsedColors(sections[1], error);
    if (!usedColors) {
        error = pattern + ", used colours: " + error;
        return std::nullopt;
    }
    config.usedColors = std::move(*usedColors);

    // The views point into the caller's text, not into the beads, whose strings move as the vector
    // grows.
    std::set<std::string_view> keys;
    const std::vector<std::string_view> entries = Split(sections[2], ';');
    for (std::size_t i = 0; i < entries.size(); ++i) {
        // A trailing ";" or line break leaves an empty entry; it holds no bead.
        if (TrimWhiteSpace(entries[i]).empty()) {
            continue;
        }
        // Entries count from 1 with empty ones included: in "a*b;;c*d" the second bead is entry 3.
        const std::string entry = pattern + ", bead entry " + std::to_string(i + 1) + " \"" +
                                  std::string(entries[i]) + "\": ";
        auto bead = ReadBead(entries[i], error);
        if (!bead) {
            error = entry + error;
            return std::nullopt;
        }
        // ReadBead has passed, so the entry has exactly one "*" and the part before it is the key.
        // A failed insert means the key was seen before, which keeps the keys of a config unique.
        if (!keys.insert(entries[i].substr(0, entries[i].find('*'))).second) {
            error = entry + "the key \"" + bead->key + "\" is already taken by an earlier bead";
            return std::nullopt;
        }
        config.beads.push_back(std::move(*bead));
    }
    if (config.beads.empty()) {
        error = pattern + " has no beads";
        return std::nullopt;
    }
    return config;
}

// Each colour ends with ";" while beads only have ";" between them, so two of each give
// "board@c1;c2;@k1*c1;k2*c2". Nothing is checked here: the reader needs a plain board name,
// distinct keys and at least one bead to take the text back.
std::string WritePatternConfig(std::string_view pegBoardName, std::span<const Color32> usedColors,
                               std::span<const PatternBead> beads) {
    std::string text(pegBoardName);
    text += '@';
    for (const Color32& color : usedColors) {
        text += FormatColorString(color) + ";";
    }
    text += '@';
    for (std::size_t i = 0; i < beads.size(); ++i) {
        if (i > 0) {
            text += ';';
        }
        text += beads[i].key + "*" + FormatColorString(beads[i].color);
    }
    return text;
}

}  // namespace kivo
