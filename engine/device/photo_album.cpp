#include "engine/device/photo_album.h"

#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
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

std::string SystemError(const std::string& what) { return what + ": " + std::strerror(errno); }

IoResult<std::string> WriteTemporaryCopy(const std::string& imagePath, const std::string& albumFolder) {
    const IoResult<std::string> read = ReadStoredText(imagePath, kMaxPhotoBytes);
    if (!read.Ok()) return IoResult<std::string>::Failure(read.error);
    const std::string& data = read.value;

    std::string temporary = albumFolder + "/.photo-XXXXXX";
    const int descriptor = mkstemp(temporary.data());
    if (descriptor < 0) return IoResult<std::string>::Failure(SystemError("cannot write in " + albumFolder));
    std::size_t written = 0;
    while (written < data.size()) {
        const ssize_t result = write(descriptor, data.data() + written, data.size() - written);
        if (result < 0 && errno == EINTR) continue;
        if (result <= 0) break;
        written += static_cast<std::size_t>(result);
    }
    const bool complete = written == data.size() && fsync(descriptor) == 0;
    const std::string failure = complete ? std::string() : SystemError("cannot write " + temporary);
    close(descriptor);
    if (!complete) {
        unlink(temporary.c_str());
        return IoResult<std::string>::Failure(failure);
    }
    return IoResult<std::string>::Success(temporary);
}

// link() never replaces an existing file, so two saves can never claim the same name.
IoResult<std::string> ClaimFreshName(const std::string& temporary, const std::string& albumFolder,
                                     std::string_view fileName) {
    for (int attempt = 1; attempt <= kMaxNameAttempts; ++attempt) {
        const std::string candidate = albumFolder + "/" + CandidateName(fileName, attempt);
        if (link(temporary.c_str(), candidate.c_str()) == 0) return IoResult<std::string>::Success(candidate);
        if (errno != EEXIST) return IoResult<std::string>::Failure(SystemError("cannot create " + candidate));
    }
    return IoResult<std::string>::Failure("no free file name for " + std::string(fileName) + " in " + albumFolder);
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

    IoResult<std::string> temporary = WriteTemporaryCopy(imagePath, albumFolder);
    if (!temporary.Ok()) return temporary;
    IoResult<std::string> saved = ClaimFreshName(temporary.value, albumFolder, fileName);
    unlink(temporary.value.c_str());
    return saved;
}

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
