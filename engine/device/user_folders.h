#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "engine/core/result.h"

namespace kivo {

// The user's own folders (pictures, documents) and copies into them that never replace a file.
namespace UserFolders {
// The folder of an XDG user-dirs kind ("PICTURES", "DOCUMENTS"): $XDG_<kind>_DIR, else the
// kind's line in the user-dirs file, else the home folder + "/" + fallbackName.
std::string XdgUserFolder(std::string_view kind, std::string_view fallbackName);

// The documents folder (XdgUserFolder("DOCUMENTS", "Documents")), unless the app or a test set
// another. Setting an empty path goes back to the default.
std::string DocumentsFolder();
void SetDocumentsFolder(std::string folder);

// Copies the existing file at sourcePath into folder (created when missing) as fileName. An
// earlier file is never replaced: when the name is taken the copy becomes "name (2).ext",
// "name (3).ext", … A source that is not a regular file of at most maxBytes is refused. Gives
// the saved file's path.
Result<std::string> SaveFreshCopy(const std::string& sourcePath, const std::string& folder,
                                    std::string_view fileName, std::size_t maxBytes);

#ifdef __EMSCRIPTEN__
// A page's stand-in for SaveFreshCopy: the browser offers the file as a download named fileName,
// of the MIME type given, and keeps it where its user says. The same files are refused.
Result<std::string> OfferDownload(const std::string& sourcePath, std::string_view fileName, const char* mimeType,
                                    std::size_t maxBytes);
#endif
}  // namespace UserFolders

}  // namespace kivo
