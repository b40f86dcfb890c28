#pragma once

#include <string>
#include <string_view>

#include "engine/io/date_time.h"
#include "game/finishing/simple_data.h"

namespace kivo {

// The folder of the finished pieces under the persistent data folder, and their extension.
inline constexpr std::string_view kPieceFolder = "/Pearls/";
inline constexpr std::string_view kPieceExtension = ".bytes";

// Where finished pieces are kept: the persistent data folder followed by kPieceFolder.
std::string PearlSavePath();

// Creates the piece folder when it is missing and removes the temporary files of writes that
// never finished; false, with the reason logged, when the folder cannot be made.
bool OpenPieceFolder(const std::string& folder);

// The file a piece written at the moment gets: "yyyyMMdd_HHmmss.bytes" in the folder, at the
// first second from the moment on whose name is not taken, so no piece ever replaces another.
std::string PieceFileName(const std::string& folder, DateTime moment);

// Writes the piece under PieceFileName(folder, Now()) and returns that full name; on failure
// logs "Failed to save file. Reason: …", leaves no file behind and returns an empty name.
// The stream goes to a temporary name that does not end in ".bytes" and is renamed into place
// only once complete, so the gallery never lists half a piece.
std::string WritePieceFile(const std::string& folder, const SimpleData& data);
// The same under a name already chosen; false when nothing was written.
bool WritePieceFileAs(const std::string& fileName, const SimpleData& data);

}  // namespace kivo
