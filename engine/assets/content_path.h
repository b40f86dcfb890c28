#pragma once

#include <string_view>

namespace kivo {

// A path that names a file inside some folder without leaving it: relative, not empty, no ".."
// component. Catalogs and streaming-asset requests are checked with it before anything is read.
bool IsContainedRelativePath(std::string_view path);

}  // namespace kivo
