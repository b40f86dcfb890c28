#include "engine/device/photo_album.h"

#include <mutex>

#ifdef __EMSCRIPTEN__
#include <emscripten.h>
#endif

#include "engine/core/log.h"
#include "engine/device/user_folders.h"
#include "engine/io/files.h"

namespace kivo {
namespace {

// A photo is one screen capture: a 4K screen's, even uncompressed, is 33 MB.
constexpr std::size_t kMaxPhotoBytes = 64 * 1024 * 1024;

std::mutex folderMutex;
std::string folderOverride;

#ifdef __EMSCRIPTEN__
// A page has no pictures folder of the player's: the browser offers the photo as a download.
EM_JS(void, OfferDownload, (const char* name, const char* bytes, int size), {
    const link = document.createElement('a');
    link.href = URL.createObjectURL(new Blob([HEAPU8.slice(bytes, bytes + size)], {type: 'image/png'}));
    link.download = UTF8ToString(name);
    document.body.appendChild(link);
    link.click();
    link.remove();
    setTimeout(() => URL.revokeObjectURL(link.href), 60000);
});

Result<std::string> Download(const std::string& imagePath, std::string_view fileName) {
    if (!IsPlainFileName(fileName)) {
        return Result<std::string>::Failure("invalid file name '" + std::string(fileName) + "'");
    }
    const Result<std::string> image = ReadStoredText(imagePath, kMaxPhotoBytes);
    if (!image.Ok()) return Result<std::string>::Failure(image.error);
    const std::string name(fileName);
    OfferDownload(name.c_str(), image.value.data(), static_cast<int>(image.value.size()));
    return Result<std::string>::Success("a download named " + name);
}
#endif

Result<std::string> Save(const std::string& imagePath, std::string_view album, std::string_view fileName) {
    if (!IsPlainFileName(album)) {
        return Result<std::string>::Failure("invalid album name '" + std::string(album) + "'");
    }
#ifdef __EMSCRIPTEN__
    return Download(imagePath, fileName);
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
