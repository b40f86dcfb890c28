/*
 * Splits the path at its slashes and refuses it if a component is exactly "..": "a/../b" fails,
 * while "a..b/c" passes.
 */
#include "engine/assets/content_path.h"

namespace kivo {

bool IsContainedRelativePath(std::string_view path) {
    if (path.empty() || path.front() == '/' || path.back() == '/') return false;
    std::size_t start = 0;
    while (start <= path.size()) {
        const std::size_t slash = path.find('/', start);
        const std::size_t end = slash == std::string_view::npos ? path.size() : slash;
        if (path.substr(start, end - start) == "..") return false;
        start = end + 1;
    }
    // A NUL would cut the path short in a C file call, opening another name than the one checked.
    return path.find('\0') == std::string_view::npos;
}

}  // namespace kivo
