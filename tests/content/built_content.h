#pragma once

#include <string>

namespace kivo::test {

// Where the content build wrote its files, and the sources it read.
inline const std::string kContentDir = KIVO_CONTENT_DIR;
inline const std::string kContentSourceDir = KIVO_CONTENT_SOURCE_DIR;
// The nine islands, in the menu's order.
inline const char* const kIslands[] = {"Traffic", "Circus",      "Princess", "Christmas", "Underwater",
                                       "Cloud",   "Fluorescent", "Pirate",   "Jungle"};

}  // namespace kivo::test
