/*
 * Turns colours into text and back. ParseUsedColors cuts its section at each ";" and hands the
 * parts to ParseColorString, which strips the wrapper, splits at the commas and reads each channel
 * as a byte. The first failure ends the reading, and its error is passed up.
 */
#include "game/builder/color_string.h"

#include <array>
#include <utility>

#include "game/builder/invariant_number.h"
#include "game/builder/text_split.h"

namespace kivo {

std::string FormatColorString(Color32 color) {
    return "RGBA(" + std::to_string(color.r) + ", " + std::to_string(color.g) + ", " + std::to_string(color.b) +
           ", " + std::to_string(color.a) + ")";
}

Result<Color32> ParseColorString(std::string_view text) {
    const std::string bare = RemoveAll(RemoveAll(text, "RGBA("), ")");
    // The parts are views into bare, so bare has to be a named local that outlives the loop below.
    const std::vector<std::string_view> parts = Split(TrimWhiteSpace(bare), ',');
    const std::string quoted = "Colour \"" + std::string(text) + "\"";
    if (parts.size() != 4) {
        return Result<Color32>::Failure(quoted + " has " + std::to_string(parts.size()) + " channels, not 4");
    }
    std::array<std::uint8_t, 4> channels{};
    for (std::size_t i = 0; i < parts.size(); ++i) {
        const auto channel = ParseInvariantByte(parts[i]);
        if (!channel) {
            return Result<Color32>::Failure(quoted + ": channel \"" + std::string(TrimWhiteSpace(parts[i])) +
                                            "\" is not a whole number from 0 to 255");
        }
        channels[i] = *channel;
    }
    return Result<Color32>::Success(Color32{channels[0], channels[1], channels[2], channels[3]});
}

Result<std::vector<Color32>> ParseUsedColors(std::string_view section) {
    std::vector<Color32> colors;
    for (const std::string_view part : Split(section, ';')) {
        if (TrimWhiteSpace(part).empty()) {
            continue;
        }
        const Result<Color32> color = ParseColorString(part);
        if (!color.Ok()) {
            // One bad colour fails the whole section; the colours read before it are dropped.
            return Result<std::vector<Color32>>::Failure(color.error);
        }
        colors.push_back(color.value);
    }
    return Result<std::vector<Color32>>::Success(std::move(colors));
}

}  // namespace kivo
