#pragma once

#include <cstddef>
#include <string_view>

namespace kivo {

// A path that names a file inside some folder without leaving it: relative, not empty, no ".."
// component. Catalogs and streaming-asset requests are checked with it before anything is read.
bool IsContainedRelativePath(std::string_view path);

// The most one content file may hold. The largest built file, a pattern atlas image, is under
// 2 MB; the limit only stops a damaged or foreign file from taking the device's memory.
inline constexpr std::size_t kMaxContentFileBytes = 64 * 1024 * 1024;

}  // namespace kivo
