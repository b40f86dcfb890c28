#include "engine/device/photo_album.h"

#include <mutex>

#include "engine/core/log.h"
#include "engine/device/user_folders.h"
#include "engine/io/files.h"

namespace kivo {
namespace {

// A photo is one screen capture: a 4K screen's, even uncompressed, is 33 MB.
constexpr std::size_t kMaxPhotoBytes = 64 * 1024 * 1024;

// Guards folderOverride, which is empty while no override is set.
std::mutex folderMutex;
std::string folderOverride;

Result<std::string> Save(const std::string& imagePath, std::string_view album, std::string_view fileName) {
    if (!IsPlainFileName(album)) {
        return Result<std::string>::Failure("invalid album name '" + std::string(album) + "'");
    }
#ifdef __EMSCRIPTEN__
    // A page has no pictures folder of the player's: the browser offers the photo as a download.
    return UserFolders::OfferDownload(imagePath, fileName, "image/png", kMaxPhotoBytes);
#else
    return UserFolders::SaveFreshCopy(imagePath, PhotoAlbum::PicturesFolder() + "/" + std::string(album), fileName,
                                      kMaxPhotoBytes);
#endif
}

// Saves before the shared temporary names wrote under ".photo-" and six characters of mkstemp.
constexpr std::string_view kOldTemporaryPattern = ".photo-??????";

}  // namespace

std::string PhotoAlbum::PicturesFolder() {
    {
        std::lock_guard lock(folderMutex);
        if (!folderOverride.empty()) return folderOverride;
    }
    return UserFolders::XdgUserFolder("PICTURES", "Pictures");
}

void PhotoAlbum::SetPicturesFolder(std::string folder) {
    std::lock_guard lock(folderMutex);
    folderOverride = std::move(folder);
}

void PhotoAlbum::RemoveLeftovers(std::string_view album) {
    if (!IsPlainFileName(album)) return;
    const std::string albumFolder = PhotoAlbum::PicturesFolder() + "/" + std::string(album);
    if (Status removed = RemoveStaleTemporaries(albumFolder); !removed.Ok()) Log::Warning(removed.error);
    const Result<std::vector<std::string>> old = ListFiles(albumFolder, kOldTemporaryPattern);
    for (const std::string& path : old.value) {
        if (Status removed = DeleteFile(path); !removed.Ok()) Log::Warning(removed.error);
    }
}

Result<std::string> PhotoAlbum::SaveImage(const std::string& imagePath, std::string_view album,
                                            std::string_view fileName) {
    Result<std::string> saved = Save(imagePath, album, fileName);
    if (saved.Ok()) {
        Log::Info("Saved the photo to " + saved.value);
    } else {
        Log::Error("Failed to save the photo to the album: " + saved.error);
    }
    return saved;
}

}  // namespace kivo
