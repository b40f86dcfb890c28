#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace kivo {

// One line of a hand-written content source: its words, and its number for messages.
struct SourceLine {
    std::size_t number = 0;
    std::vector<std::string> words;
};

// The lines that hold words; '#' starts a comment that runs to the end of its line.
std::vector<SourceLine> SourceLines(std::string_view text);

}  // namespace kivo
