#pragma once

#include <string>

#include "game/finishing/simple_data.h"

namespace kivo {

// Ironing a board ends its snapshot and makes its piece as one step, whatever moment the game
// is killed at: afterwards there is either the snapshot and no new piece, or the piece and no
// snapshot. The piece file and the preferences file cannot be replaced by one rename, so while
// the piece is written the store holds a note of it under kUnfinishedPieceKey:
//  1. the board is stored as its snapshot, and the note names the piece file to come and the
//     snapshot's key: one durable save;
//  2. the piece file is written durably under that name;
//  3. the snapshot and the note are deleted: one durable save.
// A kill before 2 has renamed the piece into place leaves the snapshot and no piece: the child
// finds the beads on the board again. A kill after it leaves the note with its piece, and
// ResolveUnfinishedPiece at the next start deletes the snapshot. A piece that cannot be written
// leaves the board as its snapshot, as leaving the builder would.
inline constexpr const char* kUnfinishedPieceKey = "UnfinishedPiece";

// Writes data as a new piece in folder (see WritePieceFile) in the three steps above, with
// snapshotText the board as its snapshot under snapshotKey. Gives the piece's full name, or
// an empty one when it could not be written. Without a key the piece is only written.
std::string WritePieceEndingSnapshot(const std::string& folder, const SimpleData& data, const std::string& snapshotKey,
                                     const std::string& snapshotText);

// Finishes what a killed WritePieceEndingSnapshot left in the store: when the noted piece is in
// folder its snapshot is deleted, otherwise the snapshot stays; the note goes either way. To
// run at start, before a builder reads a snapshot.
void ResolveUnfinishedPiece(const std::string& folder);

}  // namespace kivo
