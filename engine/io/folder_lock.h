#pragma once

#include <string>

namespace kivo {

// An advisory lock on a folder for as long as the object lives: an exclusive lock on the file
// "kivo.lock" in it. While one process holds it, another that asks for the same folder is
// refused; the system lets go of it when the process ends, however it ends.
class FolderLock {
public:
    static constexpr const char* kFileName = "kivo.lock";

    FolderLock() = default;
    FolderLock(FolderLock&& other) noexcept;
    FolderLock& operator=(FolderLock&& other) noexcept;
    FolderLock(const FolderLock&) = delete;
    FolderLock& operator=(const FolderLock&) = delete;
    ~FolderLock();

    // Takes the folder's lock, creating the folder when it is missing. False, with the reason,
    // when another process holds it (nothing in the folder is changed then) or when the lock
    // file cannot be opened.
    static bool Acquire(const std::string& folder, FolderLock& lock, std::string& error);

    bool held() const { return fd_ >= 0; }

private:
    void Release();

    int fd_ = -1;
};

}  // namespace kivo
