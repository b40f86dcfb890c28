/*
 * Resolves the user's XDG folders and puts copies of files where the user can find them. A folder
 * lookup falls through the environment, the user-dirs file and a default name under home, and an
 * override set for documents comes before all of these. Both ways of saving check the source and
 * name first, then read the whole file into memory under the caller's size limit. After that one
 * writes it under the first free name, and the page build hands the bytes to the browser.
 */
#include "engine/device/user_folders.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <optional>

#ifdef __EMSCRIPTEN__
#include <emscripten.h>
#endif

#include "engine/io/files.h"
#include "engine/io/paths.h"

namespace kivo {
namespace {

namespace fs = std::filesystem;

constexpr int kMaxNameAttempts = 10000;

std::mutex folderMutex;
std::string documentsOverride;

// XDG_<KIND>_DIR="$HOME/Folder" (or an absolute path) from the user-dirs file.
std::optional<std::string> UserDirsFolder(std::string_view kind, const std::string& home) {
    const char* configHome = std::getenv("XDG_CONFIG_HOME");
    // A relative XDG_CONFIG_HOME is ignored like an unset one.
    const std::string config = configHome != nullptr && configHome[0] == '/' ? configHome : home + "/.config";
    std::ifstream file(config + "/user-dirs.dirs");
    const std::string key = "XDG_" + std::string(kind) + "_DIR=\"";
    for (std::string line; std::getline(file, line);) {
        // The size test demands a closing quote besides the one that ends key. Without it a line
        // equal to key would pass, and the length below would wrap around.
        if (!line.starts_with(key) || line.size() < key.size() + 1 || line.back() != '"') continue;
        std::string value = line.substr(key.size(), line.size() - key.size() - 1);
        // substr(5) drops "$HOME" and keeps the slash: "$HOME/Papers" with home "/home/u" gives
        // "/home/u/Papers".
        if (value == "$HOME" || value.starts_with("$HOME/")) return home + value.substr(5);
        if (value.starts_with("/")) return value;
    }
    return std::nullopt;
}

// "sheet.pdf", then "sheet (2).pdf", "sheet (3).pdf", …
std::string CandidateName(std::string_view fileName, int attempt) {
    if (attempt == 1) return std::string(fileName);
    // Only the last extension moves behind the number: "a.tar.gz" at attempt 2 becomes "a.tar
    // (2).gz".
    const fs::path name(fileName);
    return name.stem().string() + " (" + std::to_string(attempt) + ")" + name.extension().string();
}

// A copy is made only of an existing regular file, under a plain file name.
Status CheckCopy(const std::string& sourcePath, std::string_view fileName) {
    if (!IsPlainFileName(fileName)) return Status::Failure("invalid file name '" + std::string(fileName) + "'");
    std::error_code error;
    // With the error code nothing is thrown; a failed query counts as a missing file.
    if (!fs::is_regular_file(sourcePath, error)) return Status::Failure(sourcePath + " does not exist");
    return Status::Success();
}

#ifdef __EMSCRIPTEN__
// slice copies the bytes out of the heap, so the caller may free its buffer on return. The object
// URL lives another 60 seconds because the click only begins the download.
EM_JS(void, OfferBytes, (const char* name, const char* mimeType, const char* bytes, int size), {
    const link = document.createElement('a');
    link.href = URL.createObjectURL(new Blob([HEAPU8.slice(bytes, bytes + size)], {type: UTF8ToString(mimeType)}));
    link.download = UTF8ToString(name);
    document.body.appendChild(link);
    link.click();
    link.remove();
    setTimeout(() => URL.revokeObjectURL(link.href), 60000);
});
#endif

}  // namespace

std::string UserFolders::XdgUserFolder(std::string_view kind, std::string_view fallbackName) {
    const std::string variable = "XDG_" + std::string(kind) + "_DIR";
    const char* fromEnvironment = std::getenv(variable.c_str());
    if (fromEnvironment != nullptr && fromEnvironment[0] == '/') return fromEnvironment;
    const std::string home = HomeFolder();
    if (std::optional<std::string> configured = UserDirsFolder(kind, home)) return *configured;
    return home + "/" + std::string(fallbackName);
}

std::string UserFolders::DocumentsFolder() {
    {
        // The lock covers only the override and its copy; the slower lookup below runs without it.
        std::lock_guard lock(folderMutex);
        if (!documentsOverride.empty()) return documentsOverride;
    }
    return XdgUserFolder("DOCUMENTS", "Documents");
}

void UserFolders::SetDocumentsFolder(std::string folder) {
    std::lock_guard lock(folderMutex);
    documentsOverride = std::move(folder);
}

Result<std::string> UserFolders::SaveFreshCopy(const std::string& sourcePath, const std::string& folder,
                                                 std::string_view fileName, std::size_t maxBytes) {
    // Checked before the folder is made, so a refused copy leaves no empty folder behind.
    if (Status refused = CheckCopy(sourcePath, fileName); !refused.Ok()) {
        return Result<std::string>::Failure(refused.error);
    }
    std::error_code error;
    fs::create_directories(folder, error);
    if (error) return Result<std::string>::Failure("cannot create " + folder + ": " + error.message());

    const Result<std::string> content = ReadStoredText(sourcePath, maxBytes);
    if (!content.Ok()) return Result<std::string>::Failure(content.error);
    // Attempts count from 1, which is the plain name.
    return WriteNewFileDurably(
        folder, [fileName](int attempt) { return CandidateName(fileName, attempt); }, kMaxNameAttempts, content.value);
}

#ifdef __EMSCRIPTEN__
Result<std::string> UserFolders::OfferDownload(const std::string& sourcePath, std::string_view fileName,
                                                 const char* mimeType, std::size_t maxBytes) {
    if (Status refused = CheckCopy(sourcePath, fileName); !refused.Ok()) {
        return Result<std::string>::Failure(refused.error);
    }
    const Result<std::string> content = ReadStoredText(sourcePath, maxBytes);
    if (!content.Ok()) return Result<std::string>::Failure(content.error);
    const std::string name(fileName);
    OfferBytes(name.c_str(), mimeType, content.value.data(), static_cast<int>(content.value.size()));
    // Success means the download was offered; the browser does not report whether it was kept.
    return Result<std::string>::Success("a download named " + name);
}
#endif

}  // namespace kivo
