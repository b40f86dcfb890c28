#pragma once

#include <string>
#include <string_view>

#include "engine/core/result.h"

namespace kivo {

// The user's photo albums: folders in the pictures folder.
namespace PhotoAlbum {
// $XDG_PICTURES_DIR, else the pictures folder of the XDG user-dirs file, else ~/Pictures;
// unless the app or a test set another. Setting an empty path goes back to the default.
std::string PicturesFolder();
void SetPicturesFolder(std::string folder);

// Copies the existing image at imagePath into the album (created when missing) as fileName.
// An earlier photo is never replaced: when the name is taken the copy becomes
// "name (2).ext", "name (3).ext", … Gives the saved file's path; a failure is also logged.
// Durably, as every kept file (see WriteFileDurably).
Result<std::string> SaveImage(const std::string& imagePath, std::string_view album, std::string_view fileName);

// Removes what saves into the album left when the game was killed during one: the shared
// temporary names (see RemoveStaleTemporaries) and the ".photo-XXXXXX" files of earlier saves.
void RemoveLeftovers(std::string_view album);
}  // namespace PhotoAlbum

}  // namespace kivo
