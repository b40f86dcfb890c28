#pragma once

#include <string_view>

namespace kivo {

// A path that names a file inside some folder without leaving it: relative, not empty, no ".."
// component. Catalogs and streaming-asset requests are checked with it before anything is read.
bool IsContainedRelativePath(std::string_view path);

// A name that is one file's name and nothing more: not empty, no path separator ('/' or '\\'),
// no "..". Names that the game turns into paths (patterns, pegboards) are checked with it before
// anything is read, so a name from data can never reach another folder.
bool IsPlainFileName(std::string_view name);

}  // namespace kivo
