/*
 * Turns the text of a sprite list into recipes, one per line, keeping the order of the lines and
 * of the layers within each. ParseSpriteList splits off the name and hands every further word to
 * ParseLayer, which separates the file from its optional move and uses ParseWhole for the two
 * numbers. The first error ends the parse, and the line number is put in front of it on the way
 * out.
 */
#include "tools/uiatlas/sprite_list.h"

#include <charconv>
#include <set>

#include "engine/assets/content_path.h"
#include "tools/patterns/source_lines.h"

namespace kivo {
namespace {

// from_chars stops at the first character that does not fit, so comparing end with the end of the
// text is what rejects "12px". A leading minus is accepted, a leading plus is not.
bool ParseWhole(std::string_view text, int& value) {
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    return error == std::errc() && end == text.data() + text.size() && !text.empty();
}

// "file.svg" or "file.svg+DX,DY".
Result<SvgLayer> ParseLayer(const std::string& word) {
    using Outcome = Result<SvgLayer>;
    SvgLayer layer;
    const std::size_t plus = word.find(".svg+");
    // The + 4 keeps ".svg" and drops the plus: "icon.svg+4,-2" gives the file "icon.svg", and
    // substr(plus + 5) below gives the move "4,-2".
    layer.file = plus == std::string::npos ? word : word.substr(0, plus + 4);
    if (!layer.file.ends_with(".svg")) return Outcome::Failure("\"" + word + "\" is not an SVG layer");
    if (!IsContainedRelativePath(layer.file))
        return Outcome::Failure("\"" + layer.file + "\" is not a file inside the UI folder");
    if (plus != std::string::npos) {
        const std::string_view move = std::string_view(word).substr(plus + 5);
        const std::size_t comma = move.find(',');
        // Splitting at the first comma leaves any later one in the second number, so "4,2,1" fails
        // on "2,1".
        if (comma == std::string_view::npos || !ParseWhole(move.substr(0, comma), layer.dx) ||
            !ParseWhole(move.substr(comma + 1), layer.dy)) {
            return Outcome::Failure("\"" + word + "\" moves its layer by something other than +DX,DY");
        }
    }
    return Outcome::Success(std::move(layer));
}

}  // namespace

Result<std::vector<UiSpriteRecipe>> ParseSpriteList(std::string_view text) {
    using Outcome = Result<std::vector<UiSpriteRecipe>>;
    std::vector<UiSpriteRecipe> recipes;
    std::set<std::string> names;
    for (const SourceLine& line : SourceLines(text)) {
        const std::string where = "line " + std::to_string(line.number) + ": ";
        UiSpriteRecipe recipe{line.words.front(), {}};
        if (line.words.size() < 2) return Outcome::Failure(where + recipe.name + " has no layer");
        // insert reports false in second when the name is already in the set, so one call both
        // checks and records it.
        if (!names.insert(recipe.name).second) return Outcome::Failure(where + recipe.name + " is listed twice");
        for (std::size_t i = 1; i < line.words.size(); ++i) {
            Result<SvgLayer> layer = ParseLayer(line.words[i]);
            if (!layer.Ok()) return Outcome::Failure(where + layer.error);
            recipe.layers.push_back(std::move(layer.value));
        }
        recipes.push_back(std::move(recipe));
    }
    if (recipes.empty()) return Outcome::Failure("the sprite list names no sprite");
    return Outcome::Success(std::move(recipes));
}

}  // namespace kivo
