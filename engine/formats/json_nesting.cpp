/*
 * Tracks the current depth over the shared bracket walk and ends the walk at the first opening
 * past the limit.
 */
#include "engine/formats/json_nesting.h"

namespace kivo {

bool JsonNestsDeeperThan(std::string_view text, int maxDepth) {
    int depth = 0;
    bool tooDeep = false;
    ForEachJsonBracket(text, 0, [&](char c, std::size_t) {
        if (c == '[' || c == '{') {
            tooDeep = ++depth > maxDepth;
        } else if (depth > 0) {
            // A stray closer at depth 0 is ignored, so it cannot offset later openings.
            --depth;
        }
        return !tooDeep;
    });
    return tooDeep;
}

}  // namespace kivo
