#pragma once

#include <cstddef>
#include <string_view>

namespace kivo {

// Nothing the game writes nests arrays and objects deeper than 5 levels; stored text that
// goes past this is damaged.
inline constexpr int kMaxJsonNesting = 64;

// Calls visit(c, i) for every bracket and brace c at text[i], from text[from] on, that stands
// outside the strings, until visit returns false. Text that is not JSON is walked all the same.
template <class Visit>
void ForEachJsonBracket(std::string_view text, std::size_t from, Visit visit) {
    bool inString = false;
    for (std::size_t i = from; i < text.size(); ++i) {
        const char c = text[i];
        if (inString) {
            if (c == '\\') {
                ++i;
            } else if (c == '"') {
                inString = false;
            }
        } else if (c == '"') {
            inString = true;
        } else if ((c == '[' || c == '{' || c == ']' || c == '}') && !visit(c, i)) {
            return;
        }
    }
}

// Whether JSON text opens more than maxDepth arrays and objects inside each other, found by
// one pass over the text before any document is built: building, copying or destroying a
// document of deep text recurses once a level and can overflow the stack. Text that is not
// JSON at all may pass; the parser rejects it then.
bool JsonNestsDeeperThan(std::string_view text, int maxDepth = kMaxJsonNesting);

}  // namespace kivo
