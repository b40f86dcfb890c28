#pragma once

#include <string_view>

namespace kivo {

// Nothing the game writes nests arrays and objects deeper than 5 levels; stored text that
// goes past this is damaged.
inline constexpr int kMaxJsonNesting = 64;

// Whether JSON text opens more than maxDepth arrays and objects inside each other, found by
// one pass over the text before any document is built: building, copying or destroying a
// document of deep text recurses once a level and can overflow the stack. Text that is not
// JSON at all may pass; the parser rejects it then.
bool JsonNestsDeeperThan(std::string_view text, int maxDepth = kMaxJsonNesting);

}  // namespace kivo
