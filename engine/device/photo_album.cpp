#include "engine/device/photo_album.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <optional>

#include "engine/core/log.h"
#include "engine/io/files.h"
#include "engine/io/paths.h"

namespace kivo {
namespace {

namespace fs = std::filesystem;

constexpr int kMaxNameAttempts = 10000;
// A photo is one screen capture: a 4K screen's, even uncompressed, is 33 MB.
constexpr std::size_t kMaxPhotoBytes = 64 * 1024 * 1024;

std::mutex folderMutex;
std::string folderOverride;

// XDG_PICTURES_DIR="$HOME/Pictures" (or an absolute path) from the user-dirs file.
std::optional<std::string> UserDirsPicturesFolder(const std::string& home) {
    const char* configHome = std::getenv("XDG_CONFIG_HOME");
    const std::string config = configHome != nullptr && configHome[0] == '/' ? configHome : home + "/.config";
    std::ifstream file(config + "/user-dirs.dirs");
    constexpr std::string_view kKey = "XDG_PICTURES_DIR=\"";
    for (std::string line; std::getline(file, line);) {
        if (!line.starts_with(kKey) || line.size() < kKey.size() + 1 || line.back() != '"') continue;
        std::string value = line.substr(kKey.size(), line.size() - kKey.size() - 1);
        if (value == "$HOME" || value.starts_with("$HOME/")) return home + value.substr(5);
        if (value.starts_with("/")) return value;
    }
    return std::nullopt;
}

std::string DefaultPicturesFolder() {
    const char* picturesDir = std::getenv("XDG_PICTURES_DIR");
    if (picturesDir != nullptr && picturesDir[0] == '/') return picturesDir;
    const std::string home = HomeFolder();
    if (std::optional<std::string> configured = UserDirsPicturesFolder(home)) return *configured;
    return home + "/Pictures";
}

// "photo.png", then "photo (2).png", "photo (3).png", …
std::string CandidateName(std::string_view fileName, int attempt) {
    if (attempt == 1) return std::string(fileName);
    const fs::path name(fileName);
    return name.stem().string() + " (" + std::to_string(attempt) + ")" + name.extension().string();
}

IoResult<std::string> Save(const std::string& imagePath, std::string_view album, std::string_view fileName) {
    if (!IsPlainFileName(album)) {
        return IoResult<std::string>::Failure("invalid album name '" + std::string(album) + "'");
    }
    if (!IsPlainFileName(fileName)) {
        return IoResult<std::string>::Failure("invalid file name '" + std::string(fileName) + "'");
    }
    std::error_code error;
    if (!fs::is_regular_file(imagePath, error)) return IoResult<std::string>::Failure(imagePath + " does not exist");
    const std::string albumFolder = PhotoAlbum::PicturesFolder() + "/" + std::string(album);
    fs::create_directories(albumFolder, error);
    if (error) return IoResult<std::string>::Failure("cannot create " + albumFolder + ": " + error.message());

    const IoResult<std::string> image = ReadStoredText(imagePath, kMaxPhotoBytes);
    if (!image.Ok()) return IoResult<std::string>::Failure(image.error);
    return WriteNewFileDurably(
        albumFolder, [fileName](int attempt) { return CandidateName(fileName, attempt); }, kMaxNameAttempts, image.value);
}

// Saves before the shared temporary names wrote under ".photo-" and six characters of mkstemp.
constexpr std::string_view kOldTemporaryPattern = ".photo-??????";

}  // namespace

std::string PhotoAlbum::PicturesFolder() {
    {
        std::lock_guard lock(folderMutex);
        if (!folderOverride.empty()) return folderOverride;
    }
    return DefaultPicturesFolder();
}

void PhotoAlbum::SetPicturesFolder(std::string folder) {
    std::lock_guard lock(folderMutex);
    folderOverride = std::move(folder);
}

void PhotoAlbum::RemoveLeftovers(std::string_view album) {
    if (!IsPlainFileName(album)) return;
    const std::string albumFolder = PhotoAlbum::PicturesFolder() + "/" + std::string(album);
    if (IoStatus removed = RemoveStaleTemporaries(albumFolder); !removed.Ok()) Log::Warning(removed.error);
    const IoResult<std::vector<std::string>> old = ListFiles(albumFolder, kOldTemporaryPattern);
    for (const std::string& path : old.value) {
        if (IoStatus removed = DeleteFile(path); !removed.Ok()) Log::Warning(removed.error);
    }
}

IoResult<std::string> PhotoAlbum::SaveImage(const std::string& imagePath, std::string_view album,
                                            std::string_view fileName) {
    IoResult<std::string> saved = Save(imagePath, album, fileName);
    if (saved.Ok()) {
        Log::Info("Saved the photo to " + saved.value);
    } else {
        Log::Error("Failed to save the photo to the album: " + saved.error);
    }
    return saved;
}

}  // namespace kivo
