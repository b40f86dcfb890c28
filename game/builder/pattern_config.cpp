/*
 * Converts between a pattern's text and its pegboard name, used colours and beads. Reading splits
 * the text into sections, checks them in order and stops at the first fault, so a caller gets
 * either a whole configuration or an error, never a partial one. Each bead entry is parsed by
 * itself, while the check for repeated keys runs across all of them. Writing joins the same parts
 * again without checking them.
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
    // Trims again after each mark, since a mark can hide white space and further marks behind it.
    while (section.starts_with(kByteOrderMark)) {
        section = TrimWhiteSpace(section.substr(kByteOrderMark.size()));
    }
    return section;
}

Result<PatternBead> ReadBead(std::string_view entry) {
    const std::vector<std::string_view> parts = Split(entry, '*');
    if (parts.size() != 2) {
        return Result<PatternBead>::Failure(parts.size() == 1 ? "no \"*\" between key and colour"
                                                               : "more than one \"*\"");
    }
    // The parsed numbers are dropped: this only checks the form, and the bead keeps the text.
    if (!ParsePositionKey(parts[0])) {
        return Result<PatternBead>::Failure("the key \"" + std::string(parts[0]) + "\" is not two numbers");
    }
    const Result<Color32> color = ParseColorString(parts[1]);
    if (!color.Ok()) {
        return Result<PatternBead>::Failure(color.error);
    }
    // The key is kept untrimmed: keys are compared as exact text.
    return Result<PatternBead>::Success(PatternBead{std::string(parts[0]), color.value});
}

}  // namespace

Result<PatternConfig> ReadPatternConfig(std::string_view patternName, std::string_view text) {
    using Outcome = Result<PatternConfig>;
    const std::string pattern = "Pattern \"" + std::string(patternName) + "\"";
    const std::vector<std::string_view> sections = Split(text, '@');
    if (sections.size() < 3) {
        return Outcome::Failure(pattern + " has " + std::to_string(sections.size()) +
                                " sections, not the three \"board@colours@beads\"");
    }

    PatternConfig config;
    config.pegBoardFile = BoardFileName(sections[0]);
    if (config.pegBoardFile.empty()) {
        return Outcome::Failure(pattern + " names no pegboard");
    }
    // Tested after trimming, so the name checked is exactly the name stored.
    if (!IsPlainFileName(config.pegBoardFile)) {
        return Outcome::Failure(pattern + " names the pegboard \"" + config.pegBoardFile +
                                "\", which is not a plain file name (a path separator or \"..\"); it is not read");
    }
    Result<std::vector<Color32>> usedColors = ParseUsedColors(sections[1]);
    if (!usedColors.Ok()) {
        return Outcome::Failure(pattern + ", used colours: " + usedColors.error);
    }
    config.usedColors = std::move(usedColors.value);

    // Holds views into the caller's text, which outlives this call, so no key is copied.
    std::set<std::string_view> keys;
    const std::vector<std::string_view> entries = Split(sections[2], ';');
    for (std::size_t i = 0; i < entries.size(); ++i) {
        // A trailing ";" or line break leaves an empty entry; it holds no bead.
        if (TrimWhiteSpace(entries[i]).empty()) {
            continue;
        }
        // The number counts empty entries too: in "a;;b" the last one is entry 3, matching its
        // place in the text.
        const std::string entry = pattern + ", bead entry " + std::to_string(i + 1) + " \"" +
                                  std::string(entries[i]) + "\": ";
        Result<PatternBead> bead = ReadBead(entries[i]);
        if (!bead.Ok()) {
            return Outcome::Failure(entry + bead.error);
        }
        // ReadBead has succeeded, so the entry has exactly one "*" and find cannot miss. The view
        // is taken from the entry and not from the bead's own string, which is moved into the list
        // below and would leave the view dangling.
        if (!keys.insert(entries[i].substr(0, entries[i].find('*'))).second) {
            return Outcome::Failure(entry + "the key \"" + bead.value.key + "\" is already taken by an earlier bead");
        }
        config.beads.push_back(std::move(bead.value));
    }
    // Checked after the loop, because a section of nothing but separators and white space also
    // yields no bead.
    if (config.beads.empty()) {
        return Outcome::Failure(pattern + " has no beads");
    }
    return Outcome::Success(std::move(config));
}

// The name and keys go in as they are, so they must not contain the separators "@", ";" or "*", or
// the text would split differently when read. An empty bead list gives a text that
// ReadPatternConfig rejects.
std::string WritePatternConfig(std::string_view pegBoardName, std::span<const Color32> usedColors,
                               std::span<const PatternBead> beads) {
    std::string text(pegBoardName);
    text += '@';
    for (const Color32& color : usedColors) {
        // Every colour ends with ";", the last one included, whereas beads have it only between
        // them.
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
