#pragma once

#include <string_view>

namespace kivo {

// What a game killed in the middle of a write leaves behind, made whole at start: a piece
// whose board snapshot was still to go (ResolveUnfinishedPiece), the temporary files of the
// file layer in the persistent data folder and its sub-folders (preferences, pieces, photos, exported
// patterns) and those of photos copied into album. Only the game's own temporary names are
// removed, and only those of processes that have ended.
void FinishInterruptedWrites(std::string_view album);

}  // namespace kivo
