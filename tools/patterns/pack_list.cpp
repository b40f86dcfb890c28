/*
 * Parses the pack file of one island into packs of pattern recipes, and takes pattern names apart.
 * ParsePackList feeds the lines to a Parser one at a time; a pack line opens a new entry and the
 * pattern lines after it are added to the last one opened. The first error is kept and ends the
 * reading, and Finish turns the state into a result. Colour and design words are stored here as
 * text without being looked up.
 */
#include "tools/patterns/pack_list.h"

#include <array>
#include <charconv>
#include <cstdio>
#include <set>

#include "tools/patterns/source_lines.h"

namespace kivo {
namespace {

constexpr int kLargestScale = 4;
constexpr int kWidestFrame = 5;

// The index counts from 0 and the name from 1, with at least two digits: 0 gives "Pack01", 9 gives
// "Pack10".
std::string PackName(std::size_t index) {
    char name[16];
    std::snprintf(name, sizeof name, "Pack%02zu", index + 1);
    return name;
}

bool IsModifier(const std::string& word) {
    return word == "scale" || word == "recolour" || word == "mono" || word == "outline" || word == "fill" ||
           word == "frame";
}

// Reads a number of exactly count characters within low to high. Callers that accept any length
// pass the text's own size as count. Empty text, trailing characters such as "2x" and numbers too
// large for an int all give nothing.
std::optional<int> Digits(std::string_view text, std::size_t count, int low, int high) {
    if (text.size() != count) return std::nullopt;
    int value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc() || end != text.data() + text.size() || value < low || value > high) return std::nullopt;
    return value;
}

// Line is called for each source line in order, then Finish once, since it moves the list out.
class Parser {
public:
    explicit Parser(std::string_view island) { list_.island = std::string(island); }

    void Line(const SourceLine& line) {
        // Set before anything can fail, because Fail puts this number in front of its message.
        line_ = line.number;
        if (line.words[0] == "pack") return Pack(line.words);
        if (list_.packs.empty()) return Fail("a pattern line comes after a \"pack\" line");
        Pattern(line.words);
    }

    Result<PackList> Finish() {
        if (error_.empty()) {
            // The checks below concern whole packs, not a line; 0 makes Fail leave the line number
            // out.
            line_ = 0;
            if (list_.packs.empty()) Fail("the island has no packs");
            for (const PackEntry& pack : list_.packs) CheckPack(pack);
        }
        if (!error_.empty()) return Result<PackList>::Failure(list_.island + ".packs: " + error_);
        return Result<PackList>::Success(std::move(list_));
    }

    bool Failed() const { return !error_.empty(); }

private:
    void Fail(const std::string& message) {
        // Keeps the first message, so a later failure that merely follows from it can't hide the
        // cause.
        if (error_.empty()) error_ = (line_ > 0 ? "line " + std::to_string(line_) + ": " : "") + message;
    }

    void Pack(const std::vector<std::string>& words) {
        // The count of packs read so far gives the only name accepted next, which rules out gaps,
        // duplicates and a wrong order.
        const std::string expected = PackName(list_.packs.size());
        if (words.size() != 2 || words[1] != expected) {
            return Fail("packs are named in island order; this one is \"pack " + expected + "\"");
        }
        list_.packs.push_back({words[1], {}});
    }

    // Takes its own copy of the words, since a leading "grey" is erased so that the name is at
    // index 0 in both forms.
    void Pattern(std::vector<std::string> words) {
        PatternRecipe recipe;
        recipe.line = line_;
        if (words[0] == "grey") {
            recipe.greyScale = true;
            words.erase(words.begin());
        }
        if (words.size() < 2) return Fail("a pattern line is [grey] NAME DESIGN [ARGUMENT…] [CHANGE…]");
        recipe.name = words[0];
        if (!PatternBoard(recipe.name))
            return Fail("\"" + recipe.name + "\" is not of the form word_MM_DD_YYYY_HH_MM_SS");
        // The set spans all packs of the island, so a name can't return in a later pack either.
        if (!names_.insert(recipe.name).second) return Fail(recipe.name + " is listed twice");
        // Design words run up to the first modifier word. For "NAME motif car scale 2 outline
        // black" the design is "motif car" and i stops at 3; Modifier then returns 5 and 7, which
        // is the end.
        std::size_t i = 1;
        while (i < words.size() && !IsModifier(words[i])) recipe.design.push_back(words[i++]);
        if (recipe.design.empty()) return Fail(recipe.name + " has no design");
        while (i < words.size() && !Failed()) i = Modifier(words, i, recipe);
        // There is a last pack to add to, because Line refuses a pattern before the first pack
        // line.
        if (!Failed()) list_.packs.back().patterns.push_back(std::move(recipe));
    }

    // Reads the change at words[i]; returns the index after it.
    std::size_t Modifier(const std::vector<std::string>& words, std::size_t i, PatternRecipe& recipe) {
        const std::string& word = words[i];
        const std::size_t values = word == "recolour" || word == "frame" ? 2 : 1;
        // The last value needed is at i + values. "frame 2" at the end of a line has i + 2 equal
        // to the size, so the colour is missing.
        if (i + values >= words.size()) {
            Fail(word + " needs " + std::to_string(values) + (values == 1 ? " value" : " values"));
            return words.size();
        }
        const std::string& value = words[i + 1];
        if (word == "scale") {
            const auto scale = Digits(value, value.size(), 1, kLargestScale);
            if (!scale || recipe.scale != 1)
                Fail("scale is given once, 1 to " + std::to_string(kLargestScale));
            else
                recipe.scale = *scale;
        } else if (word == "recolour") {
            // Unlike the other changes this one may be repeated; the pairs stay in the order
            // written.
            recipe.recolours.emplace_back(value, words[i + 2]);
        } else if (word == "frame") {
            const auto width = Digits(value, value.size(), 1, kWidestFrame);
            if (!width || !recipe.frame.empty())
                Fail("frame is given once, 1 to " + std::to_string(kWidestFrame) + " pegs wide");
            else
                recipe.frameWidth = *width;
            recipe.frame = words[i + 2];
        } else {
            std::string& target = word == "mono" ? recipe.mono : word == "outline" ? recipe.outline : recipe.fill;
            if (!target.empty()) Fail(word + " is given twice");
            target = value;
        }
        return i + 1 + values;
    }

    void CheckPack(const PackEntry& pack) {
        // Returning here on a wrong count also keeps back() below from being called on an empty
        // pack.
        if (pack.patterns.size() != kPatternsPerPack) {
            return Fail(pack.name + " has " + std::to_string(pack.patterns.size()) + " patterns, not " +
                        std::to_string(kPatternsPerPack));
        }
        // A completed grayscale pattern stays a focus of the selection screen, so a finished pack
        // keeps one.
        if (!pack.patterns.back().greyScale) Fail(pack.name + ": the last pattern of a pack is a grey one");
    }

    PackList list_;
    std::set<std::string> names_;
    std::size_t line_ = 0;
    std::string error_;
};

}  // namespace

// Finish is called after a failure too: it adds the island's file name to the message.
Result<PackList> ParsePackList(std::string_view island, std::string_view text) {
    Parser parser(island);
    for (const SourceLine& line : SourceLines(text)) {
        parser.Line(line);
        if (parser.Failed()) break;
    }
    return parser.Finish();
}

// The bound keeps index - 1 inside the pack: in a pack of three, index 3 still looks at the third
// pattern and index 4 gives false.
bool StartsUnlocked(const PackEntry& pack, std::size_t index) {
    return index == 0 || (index <= pack.patterns.size() && pack.patterns[index - 1].greyScale);
}

std::optional<std::string> PatternBoard(std::string_view patternName) {
    // The stamp is the last six parts: month, day, year, hour, minute, second.
    constexpr std::array<std::array<int, 3>, 6> kStamp{
        {{2, 1, 12}, {2, 1, 31}, {4, 1900, 2999}, {2, 0, 23}, {2, 0, 59}, {2, 0, 59}}};
    std::string_view rest = patternName;
    // Works from the right, because the board word may itself hold underscores.
    // "stor_firkant_09_16_2015_11_00_49" loses "49", then "00", and so on to "09", and
    // "stor_firkant" is left.
    for (std::size_t part = kStamp.size(); part-- > 0;) {
        const std::size_t underscore = rest.rfind('_');
        if (underscore == std::string_view::npos) return std::nullopt;
        const auto [width, low, high] = kStamp[part];
        if (!Digits(rest.substr(underscore + 1), static_cast<std::size_t>(width), low, high)) return std::nullopt;
        rest = rest.substr(0, underscore);
    }
    // Catches a doubled underscore before the stamp, which would leave a word like "firkant_".
    if (rest.empty() || rest.front() == '_' || rest.back() == '_') return std::nullopt;
    for (const char c : rest) {
        if (!((c >= 'a' && c <= 'z') || c == '_')) return std::nullopt;
    }
    return std::string(rest);
}

}  // namespace kivo
