/*
 * Holds a folder for one process through flock() on a file inside it. The open descriptor is the
 * lock: Acquire stores it in the caller's object only after flock() has succeeded, a move hands it
 * over, and Release closes it, which lets the lock go. The lock file itself stays in the folder.
 */
#include "engine/io/folder_lock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <utility>

#include "engine/io/files.h"

namespace kivo {

FolderLock::FolderLock(FolderLock&& other) noexcept : fd_(std::exchange(other.fd_, -1)) {}

FolderLock& FolderLock::operator=(FolderLock&& other) noexcept {
    if (this != &other) {
        Release();
        fd_ = std::exchange(other.fd_, -1);
    }
    return *this;
}

FolderLock::~FolderLock() { Release(); }

void FolderLock::Release() {
    if (fd_ >= 0) close(fd_);
    fd_ = -1;
}

bool FolderLock::Acquire(const std::string& folder, FolderLock& lock, std::string& error) {
    // flock() treats two openings of a file as rivals even within one process, so an object still
    // holding this folder would otherwise refuse itself.
    lock.Release();
    if (const Status made = CreateDirectory(folder); !made.Ok()) {
        error = made.error;
        return false;
    }
    const std::string path = folder + "/" + kFileName;
    // Opened without truncating, so a copy that is refused leaves the file as it found it.
    const int fd = open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
    if (fd < 0) {
        error = "cannot open the lock file " + path + ": " + std::strerror(errno);
        return false;
    }
    if (flock(fd, LOCK_EX | LOCK_NB) != 0) {
        // Saved before close(), which may change errno.
        const int reason = errno;
        close(fd);
        error = reason == EWOULDBLOCK ? "the data folder " + folder + " is in use by another copy of the game"
                                      : "cannot lock " + path + ": " + std::strerror(reason);
        return false;
    }
    lock.fd_ = fd;
    return true;
}

}  // namespace kivo
