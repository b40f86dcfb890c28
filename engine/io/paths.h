#pragma once

#include <string>

namespace kivo {

// The player's data folder: $XDG_DATA_HOME/kivo (when that is an absolute path), else
// ~/.local/share/kivo, unless the app set another (--data-dir). Asking does not create it.
// Setting an empty path goes back to the default. Safe from any thread.
std::string PersistentDataPath();
void SetPersistentDataPath(std::string folder);

// Read-only files shipped with the game (the SVG peg layouts): the folder
// "streaming_assets" beside the executable, unless the app set another; empty: the default.
std::string StreamingAssetsPath();
void SetStreamingAssetsPath(std::string folder);

// The user's home folder: $HOME, else the password database's entry; empty when neither is known.
std::string HomeFolder();

}  // namespace kivo
