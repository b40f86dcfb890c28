/*
 * Writes a finished piece and ends its board's snapshot so that a kill between the two can be
 * settled at the next start. While the piece is being written, a JSON note in the preferences
 * names the piece file and the snapshot's key. ResolveUnfinishedPiece later looks for that file
 * and lets its presence decide whether the snapshot goes.
 */
#include "game/finishing/piece_commit.h"

#include <filesystem>
#include <optional>

#include <nlohmann/json.hpp>

#include "engine/core/log.h"
#include "engine/formats/json_nesting.h"
#include "engine/io/files.h"
#include "engine/store/preferences.h"
#include "game/finishing/piece_file.h"

namespace kivo {
namespace {

using Json = nlohmann::json;

struct UnfinishedPiece {
    // The piece's file name in its folder.
    std::string piece;
    // Preferences key of the stored board, not its text.
    std::string snapshotKey;
};

std::string NoteText(const UnfinishedPiece& note) {
    return Json{{"piece", note.piece}, {"snapshot", note.snapshotKey}}.dump();
}

// Gives nothing when the text nests too deep, is not JSON or lacks either string. Parsing is told
// not to throw, so bad text gives a discarded value, which is_object() turns away.
std::optional<UnfinishedPiece> ReadNote(const std::string& text) {
    if (JsonNestsDeeperThan(text)) return std::nullopt;
    const Json note = Json::parse(text, nullptr, false);
    if (!note.is_object() || !note.contains("piece") || !note["piece"].is_string() || !note.contains("snapshot") ||
        !note["snapshot"].is_string()) {
        return std::nullopt;
    }
    UnfinishedPiece read{note["piece"].get<std::string>(), note["snapshot"].get<std::string>()};
    // A name from the store becomes a path: it may name nothing outside the piece folder.
    if (!IsPlainFileName(read.piece)) return std::nullopt;
    return read;
}

// The note keeps the name alone; the folder is joined on again at the next start.
std::string FileNameOf(const std::string& path) { return std::filesystem::path(path).filename().string(); }

}  // namespace

std::string WritePieceEndingSnapshot(const std::string& folder, const SimpleData& data, const std::string& snapshotKey,
                                     const std::string& snapshotText) {
    if (snapshotKey.empty()) return WritePieceFile(folder, data);
    Preferences& store = Preferences::Instance();
    // The name is settled before the write, because the note has to reach the disk first.
    const std::string name = PieceFileName(folder, Now());
    store.SetString(snapshotKey, snapshotText);
    store.SetString(kUnfinishedPieceKey, NoteText({FileNameOf(name), snapshotKey}));
    // Without the note on disk a kill after the piece would keep both; the piece is still
    // worth writing, and the store keeps trying at its next save.
    static_cast<void>(store.Save());

    const bool written = WritePieceFileAs(name, data);
    // A failed write keeps the snapshot but not the note, as no piece of that name is to come.
    if (written) store.DeleteKey(snapshotKey);
    store.DeleteKey(kUnfinishedPieceKey);
    static_cast<void>(store.Save());
    return written ? name : std::string();
}

void ResolveUnfinishedPiece(const std::string& folder) {
    Preferences& store = Preferences::Instance();
    if (!store.HasKey(kUnfinishedPieceKey)) return;
    const std::optional<UnfinishedPiece> note = ReadNote(store.GetString(kUnfinishedPieceKey));
    // Without a readable note nothing tells which snapshot the piece belongs to.
    if (!note) {
        Log::Error("The note of an unfinished piece cannot be read; it is dropped and every snapshot kept.");
    } else if (FileExists(folder + "/" + note->piece)) {
        Log::Info("The piece " + note->piece + " was written before the game stopped; the board \"" + note->snapshotKey +
                  "\" is cleared.");
        store.DeleteKey(note->snapshotKey);
    } else {
        Log::Info("The piece " + note->piece + " was not written before the game stopped; its beads stay on the board \"" +
                  note->snapshotKey + "\".");
    }
    // A note left behind beside its piece would delete a newer snapshot under the same key at the
    // next start.
    store.DeleteKey(kUnfinishedPieceKey);
    static_cast<void>(store.Save());
}

}  // namespace kivo
