#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/result.h"

namespace kivo {

// Whole-file operations on the local file system. Errors come back as messages that name
// the path and the system's reason; nothing here throws or logs.

// A name that is one file's or folder's name and nothing more: not empty, not ".", no path
// separator ('/' or '\\'), no NUL and no "..". Names from data that become paths (patterns,
// pegboards, albums, photos) are checked with it first, so they can never reach another folder.
bool IsPlainFileName(std::string_view name);

bool FileExists(const std::string& path);
bool DirectoryExists(const std::string& path);

// Creates the folder and any missing parents; an existing folder is no error.
Status CreateDirectory(const std::string& path);

// Full paths of the regular files directly inside folder (no sub-folders) whose names match
// pattern, sorted by name. In a pattern '*' stands for any run of characters and '?' for one;
// everything else, case included, must match exactly.
Result<std::vector<std::string>> ListFiles(const std::string& folder, std::string_view pattern);
bool MatchesPattern(std::string_view name, std::string_view pattern);

// Reads a file the game keeps or ships (preferences, settings, pieces, photos, content) whole,
// refusing what the game never writes there: a link (it is not followed), anything but a
// regular file (a FIFO or device is refused at once, never waited on), and more than
// maxBytes, the most a file of its kind may hold.
Result<std::string> ReadStoredText(const std::string& path, std::size_t maxBytes);
Result<std::vector<std::uint8_t>> ReadStoredBytes(const std::string& path, std::size_t maxBytes);

// The same without a size limit, for the repository's own inputs: the build tools' sources,
// test files, automation scripts.
Result<std::string> ReadAllText(const std::string& path);
Result<std::vector<std::uint8_t>> ReadAllBytes(const std::string& path);

// Create or replace a file. The new content is written beside it and renamed into place, so
// a reader sees the old file or the new one, never half of one, and a failed write leaves
// the old file as it was. The folder must exist.
Status WriteAllText(const std::string& path, std::string_view text);
Status WriteAllBytes(const std::string& path, std::span<const std::uint8_t> bytes);

// As WriteAllText, and on disk before it returns: the new file is flushed and synced before
// the rename, and the folder after it, so a power cut keeps either the old or the new content.
// Every file the game keeps (pieces, preferences, photos, exported patterns) is written this way.
Status WriteFileDurably(const std::string& path, std::string_view data);

// As WriteFileDurably, but never replaces a file: the data goes in folder under the first of
// nameFor(1), nameFor(2), … nameFor(attempts) that is free, and that full path comes back.
Result<std::string> WriteNewFileDurably(const std::string& folder, const std::function<std::string(int)>& nameFor,
                                          int attempts, std::string_view data);

// The writes above put the data under ".kivo-PID-N.tmp" in the target's folder until it is
// complete. A process killed meanwhile leaves that file behind; RemoveStaleTemporaries deletes
// the ones in folder whose process has ended (or whose PID is now this process's, which never
// has a write under way between calls). Nothing of any other name is touched, and a missing
// folder is no error.
Status RemoveStaleTemporaries(const std::string& folder);

// A file that is already missing is no error: afterwards there is no file at path.
Status DeleteFile(const std::string& path);

// Renames from to to, replacing a file at to.
Status MoveFile(const std::string& from, const std::string& to);

}  // namespace kivo
