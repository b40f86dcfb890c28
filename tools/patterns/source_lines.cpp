/*
 * Splits text into lines of words, dropping comments and lines left without words, while still
 * counting them so that numbers match the source.
 */
#include "tools/patterns/source_lines.h"

#include <sstream>

namespace kivo {

std::vector<SourceLine> SourceLines(std::string_view text) {
    std::vector<SourceLine> lines;
    std::size_t number = 0;
    std::size_t start = 0;
    // Text ending in a newline yields one more empty line, which is dropped.
    while (start <= text.size()) {
        const std::size_t end = std::min(text.find('\n', start), text.size());
        std::string_view line = text.substr(start, end - start);
        ++number;
        start = end + 1;
        line = line.substr(0, line.find('#'));
        SourceLine words{number, {}};
        std::istringstream stream{std::string(line)};
        std::string word;
        while (stream >> word) words.words.push_back(word);
        if (!words.words.empty()) lines.push_back(std::move(words));
    }
    return lines;
}

}  // namespace kivo
