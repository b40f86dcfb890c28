/*
 * Clears up after interrupted writes in a fixed order: the unfinished piece, the data folder, its
 * direct sub-folders, then the photo album.
 */
#include "game/startup/interrupted_writes.h"

#include <filesystem>

#include "engine/core/log.h"
#include "engine/device/photo_album.h"
#include "engine/io/files.h"
#include "engine/io/paths.h"
#include "game/finishing/piece_commit.h"
#include "game/finishing/piece_file.h"

namespace kivo {
namespace {

// A failure is only logged, so one bad folder does not hold up the rest of the clean-up.
void RemoveStaleTemporariesOrWarn(const std::string& folder) {
    if (const Status removed = RemoveStaleTemporaries(folder); !removed.Ok()) Log::Warning(removed.error);
}

}  // namespace

void FinishInterruptedWrites(std::string_view album) {
    const std::string dataFolder = PersistentDataPath();
    ResolveUnfinishedPiece(PearlSavePath());
    RemoveStaleTemporariesOrWarn(dataFolder);
    std::error_code error;
    for (std::filesystem::directory_iterator entry(dataFolder, error), end; !error && entry != end; entry.increment(error)) {
        std::error_code typeError;
        // Links are passed over, which keeps the removal from following them out of the data
        // folder.
        if (entry->is_directory(typeError) && !entry->is_symlink(typeError)) RemoveStaleTemporariesOrWarn(entry->path().string());
    }
    PhotoAlbum::RemoveLeftovers(album);
}

}  // namespace kivo
