/*
 * Cuts text at a separator or drops a substring, in one left-to-right pass.
 */
#include "game/builder/text_split.h"

namespace kivo {

std::vector<std::string_view> Split(std::string_view text, char separator) {
    std::vector<std::string_view> parts;
    std::size_t start = 0;
    for (std::size_t at = text.find(separator); at != std::string_view::npos; at = text.find(separator, start)) {
        parts.push_back(text.substr(start, at - start));
        start = at + 1;
    }
    // The rest is a part even when empty: "a@" gives "a" and "", and empty text gives one empty
    // part.
    parts.push_back(text.substr(start));
    return parts;
}

std::string RemoveAll(std::string_view text, std::string_view part) {
    std::string result;
    result.reserve(text.size());
    std::size_t start = 0;
    // Requires a non-empty part, since start would otherwise not advance.
    for (std::size_t at = text.find(part); at != std::string_view::npos; at = text.find(part, start)) {
        result.append(text.substr(start, at - start));
        start = at + part.size();
    }
    result.append(text.substr(start));
    return result;
}

}  // namespace kivo
