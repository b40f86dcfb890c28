/*
 * Reads the palette's text into a list of colours and looks them up by name. Parse takes the lines
 * in order and stops at the first bad one with its line number, so a palette is either complete or
 * not returned. A colour's index is its place among the lines that hold colours, and reordering
 * the source therefore renumbers the colours.
 */
#include "tools/patterns/bead_palette.h"

#include <charconv>

#include "tools/patterns/source_lines.h"

namespace kivo {
namespace {

// The whole word must be a number: "12x" fails because reading stops early, "-1" because an
// unsigned value takes no sign, and "256" by the range test. On failure the channel is left alone.
bool ReadChannel(const std::string& word, std::uint8_t& channel) {
    unsigned value = 0;
    const auto [end, error] = std::from_chars(word.data(), word.data() + word.size(), value);
    if (error != std::errc() || end != word.data() + word.size() || value > 255) return false;
    channel = static_cast<std::uint8_t>(value);
    return true;
}

}  // namespace

Result<BeadPalette> BeadPalette::Parse(std::string_view text) {
    using Outcome = Result<BeadPalette>;
    BeadPalette palette;
    for (const SourceLine& line : SourceLines(text)) {
        const std::string where = "palette line " + std::to_string(line.number) + ": ";
        // A copy, because the trailing "fluorescent" is taken off before the words are counted.
        std::vector<std::string> words = line.words;
        PaletteColour colour;
        if (words.back() == "fluorescent") {
            colour.fluorescent = true;
            words.pop_back();
        }
        // Four words are a name with red, green and blue, and alpha then keeps the value a new
        // PaletteColour has; a fifth word sets it.
        if (words.size() != 4 && words.size() != 5) {
            return Outcome::Failure(where + "a colour is a name, three or four channels and maybe \"fluorescent\"");
        }
        colour.name = words[0];
        std::uint8_t* channels[] = {&colour.color.r, &colour.color.g, &colour.color.b, &colour.color.a};
        for (std::size_t i = 1; i < words.size(); ++i) {
            if (!ReadChannel(words[i], *channels[i - 1])) {
                return Outcome::Failure(where + "\"" + words[i] + "\" is not a channel 0…255");
            }
        }
        if (palette.Find(colour.name) != kNone) return Outcome::Failure(where + colour.name + " is named twice");
        // The fluorescent mark is not compared, so a fluorescent colour cannot share its channels
        // with a plain one.
        for (const PaletteColour& other : palette.colours_) {
            if (other.color == colour.color) {
                return Outcome::Failure(where + colour.name + " has the value of " + other.name +
                                       ": the builder's palette needs every colour once");
            }
        }
        palette.colours_.push_back(std::move(colour));
    }
    if (palette.colours_.empty()) return Outcome::Failure("the palette has no colours");
    return Outcome::Success(std::move(palette));
}

int BeadPalette::Find(std::string_view name) const {
    for (std::size_t i = 0; i < colours_.size(); ++i) {
        if (colours_[i].name == name) return static_cast<int>(i);
    }
    return kNone;
}

}  // namespace kivo
