/*
 * Works out where the game keeps its data and where its shipped files lie, and lets the app
 * override either. The public functions go through two process-wide settings, each built on first
 * call and guarded by its own mutex. A default is computed at the first Get and then kept, so
 * later changes to the environment go unseen until an empty path is set.
 */
#include "engine/io/paths.h"

#include <pwd.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <mutex>
#include <optional>
#include <vector>

#include "engine/core/log.h"

namespace kivo {
namespace {

std::string WithoutTrailingSlash(std::string folder) {
    while (folder.size() > 1 && folder.back() == '/') folder.pop_back();
    return folder;
}

std::string DefaultPersistentDataPath() {
    const char* dataHome = std::getenv("XDG_DATA_HOME");
    // The variable counts only when it is absolute: /data/ gives /data/kivo, while a relative
    // value falls through to the home folder.
    if (dataHome != nullptr && dataHome[0] == '/') return WithoutTrailingSlash(dataHome) + "/kivo";
    std::string home = HomeFolder();
    if (!home.empty()) return WithoutTrailingSlash(home) + "/.local/share/kivo";
    Log::Warning("No home folder is known; keeping the game's data in ./kivo-data");
    return "kivo-data";
}

std::string DefaultStreamingAssetsPath() {
    std::error_code error;
    std::filesystem::path executable = std::filesystem::read_symlink("/proc/self/exe", error);
    if (error) return "streaming_assets";
    return (executable.parent_path() / "streaming_assets").string();
}

// A folder the app may set; until it does, the default is worked out on first use.
// Asset loads read these from worker threads.
class FolderSetting {
public:
    explicit FolderSetting(std::string (*makeDefault)()) : makeDefault_(makeDefault) {}

    std::string Get() {
        std::lock_guard lock(mutex_);
        // makeDefault_ runs with the lock held, so it must not call back into the same setting:
        // the mutex is not recursive.
        if (!folder_) folder_ = makeDefault_();
        return *folder_;
    }

    void Set(std::string folder) {
        std::lock_guard lock(mutex_);
        if (folder.empty()) {
            folder_.reset();
        } else {
            folder_ = WithoutTrailingSlash(std::move(folder));
        }
    }

private:
    std::mutex mutex_;
    std::optional<std::string> folder_;
    std::string (*makeDefault_)();
};

FolderSetting& PersistentData() {
    static FolderSetting setting(DefaultPersistentDataPath);
    return setting;
}

FolderSetting& StreamingAssets() {
    static FolderSetting setting(DefaultStreamingAssetsPath);
    return setting;
}

}  // namespace

std::string HomeFolder() {
    const char* home = std::getenv("HOME");
    if (home != nullptr && home[0] != '\0') return home;
    std::vector<char> buffer(16384);
    passwd entry{};
    passwd* found = nullptr;
    // A zero result with a null found means the user has no entry, so both are checked. pw_dir
    // points into buffer and is copied into the returned string before buffer goes.
    if (getpwuid_r(getuid(), &entry, buffer.data(), buffer.size(), &found) == 0 && found != nullptr &&
        found->pw_dir != nullptr) {
        return found->pw_dir;
    }
    return {};
}

std::string PersistentDataPath() { return PersistentData().Get(); }
void SetPersistentDataPath(std::string folder) { PersistentData().Set(std::move(folder)); }

std::string StreamingAssetsPath() { return StreamingAssets().Get(); }
void SetStreamingAssetsPath(std::string folder) { StreamingAssets().Set(std::move(folder)); }

}  // namespace kivo
