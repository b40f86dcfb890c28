#include "engine/io/files.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <filesystem>

namespace kivo {
namespace {

namespace fs = std::filesystem;

std::string Reason(int error) { return std::strerror(error); }

IoStatus Failure(std::string_view what, const std::string& path, int error) {
    return IoStatus::Failure(std::string(what) + " " + path + ": " + Reason(error));
}

std::string ParentFolder(const std::string& path) {
    std::string parent = fs::path(path).parent_path().string();
    return parent.empty() ? "." : parent;
}

class FileDescriptor {
public:
    explicit FileDescriptor(int fd) : fd_(fd) {}
    ~FileDescriptor() {
        if (fd_ >= 0) ::close(fd_);
    }
    FileDescriptor(const FileDescriptor&) = delete;
    FileDescriptor& operator=(const FileDescriptor&) = delete;

    int get() const { return fd_; }
    // Closing can report a delayed write error, so the caller checks it.
    int Close() {
        int result = ::close(fd_);
        fd_ = -1;
        return result;
    }

private:
    int fd_;
};

bool WriteAll(int fd, const char* data, std::size_t size) {
    while (size > 0) {
        ssize_t written = ::write(fd, data, size);
        if (written < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        data += written;
        size -= static_cast<std::size_t>(written);
    }
    return true;
}

// A fresh name in the target's folder, short enough for any target name; another writer's
// temporary file is never touched.
std::string TemporaryNameFor(const std::string& path) {
    static std::atomic<unsigned> counter{0};
    return ParentFolder(path) + "/.kivo-" + std::to_string(::getpid()) + "-" + std::to_string(counter++) + ".tmp";
}

IoStatus SyncFolder(const std::string& folder) {
    FileDescriptor fd(::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (fd.get() < 0) return Failure("Could not open folder", folder, errno);
    // Some file systems cannot sync a folder; their renames are as durable as they get.
    if (::fsync(fd.get()) != 0 && errno != EINVAL && errno != ENOTSUP) return Failure("Could not sync folder", folder, errno);
    return IoStatus::Success();
}

IoStatus WriteReplacing(const std::string& path, std::string_view data, bool durable) {
    std::string temporary;
    int fd = -1;
    for (int attempt = 0; attempt < 100 && fd < 0; ++attempt) {
        temporary = TemporaryNameFor(path);
        fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd < 0 && errno != EEXIST) return Failure("Could not write", path, errno);
    }
    if (fd < 0) return Failure("Could not write", path, EEXIST);

    FileDescriptor file(fd);
    auto abandon = [&](std::string_view what, int error) {
        ::unlink(temporary.c_str());
        return Failure(what, path, error);
    };
    if (!WriteAll(file.get(), data.data(), data.size())) return abandon("Could not write", errno);
    if (durable && ::fsync(file.get()) != 0) return abandon("Could not sync", errno);
    if (file.Close() != 0) return abandon("Could not write", errno);
    if (::rename(temporary.c_str(), path.c_str()) != 0) return abandon("Could not replace", errno);
    if (durable) return SyncFolder(ParentFolder(path));
    return IoStatus::Success();
}

IoResult<std::string> ReadWhole(const std::string& path, std::size_t maxBytes) {
    using Result = IoResult<std::string>;
    FileDescriptor file(::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK));
    if (file.get() < 0) {
        if (errno == ELOOP) return Result::Failure("Could not open " + path + ": it is a link, which is not followed");
        return Result::Failure("Could not open " + path + ": " + Reason(errno));
    }
    struct stat info {};
    if (::fstat(file.get(), &info) != 0) return Result::Failure("Could not read " + path + ": " + Reason(errno));
    if (S_ISDIR(info.st_mode)) return Result::Failure("Could not read " + path + ": " + Reason(EISDIR));
    if (!S_ISREG(info.st_mode)) return Result::Failure("Could not read " + path + ": it is not a regular file");
    const std::string tooLarge = "Could not read " + path + ": it holds more than " + std::to_string(maxBytes) +
                                 " bytes, the most a file of its kind may hold";
    if (static_cast<std::uintmax_t>(info.st_size) > maxBytes) return Result::Failure(tooLarge);

    std::string content;
    content.reserve(static_cast<std::size_t>(info.st_size));
    char buffer[65536];
    for (;;) {
        ssize_t count = ::read(file.get(), buffer, sizeof buffer);
        if (count == 0) break;
        if (count < 0) {
            if (errno == EINTR) continue;
            return Result::Failure("Could not read " + path + ": " + Reason(errno));
        }
        // A file that grows while it is read is held to the same limit.
        if (static_cast<std::size_t>(count) > maxBytes - content.size()) return Result::Failure(tooLarge);
        content.append(buffer, static_cast<std::size_t>(count));
    }
    return Result::Success(std::move(content));
}

IoResult<std::vector<std::uint8_t>> AsBytes(IoResult<std::string> text) {
    if (!text.Ok()) return IoResult<std::vector<std::uint8_t>>::Failure(std::move(text.error));
    return IoResult<std::vector<std::uint8_t>>::Success({text.value.begin(), text.value.end()});
}

}  // namespace

bool IsPlainFileName(std::string_view name) {
    return !name.empty() && name != "." && name.find("..") == std::string_view::npos &&
           name.find_first_of(std::string_view("/\\\0", 3)) == std::string_view::npos;
}

bool MatchesPattern(std::string_view name, std::string_view pattern) {
    // On a mismatch fall back to the last '*' and let it take one more character (no recursion).
    std::size_t n = 0;
    std::size_t p = 0;
    std::size_t starPattern = std::string_view::npos;
    std::size_t starName = 0;
    while (n < name.size()) {
        if (p < pattern.size() && (pattern[p] == '?' || pattern[p] == name[n])) {
            ++n;
            ++p;
        } else if (p < pattern.size() && pattern[p] == '*') {
            starPattern = p++;
            starName = n;
        } else if (starPattern != std::string_view::npos) {
            p = starPattern + 1;
            n = ++starName;
        } else {
            return false;
        }
    }
    while (p < pattern.size() && pattern[p] == '*') ++p;
    return p == pattern.size();
}

bool FileExists(const std::string& path) {
    std::error_code error;
    return fs::is_regular_file(path, error);
}

bool DirectoryExists(const std::string& path) {
    std::error_code error;
    return fs::is_directory(path, error);
}

IoStatus CreateDirectory(const std::string& path) {
    std::error_code error;
    fs::create_directories(path, error);
    if (error) return IoStatus::Failure("Could not create folder " + path + ": " + error.message());
    if (!DirectoryExists(path)) return Failure("Could not create folder", path, ENOTDIR);
    return IoStatus::Success();
}

IoResult<std::vector<std::string>> ListFiles(const std::string& folder, std::string_view pattern) {
    using Result = IoResult<std::vector<std::string>>;
    std::error_code error;
    fs::directory_iterator entries(folder, error);
    if (error) return Result::Failure("Could not list " + folder + ": " + error.message());

    std::vector<std::string> names;
    for (; entries != fs::directory_iterator(); entries.increment(error)) {
        std::error_code statusError;
        if (!entries->is_regular_file(statusError)) continue;
        std::string name = entries->path().filename().string();
        if (MatchesPattern(name, pattern)) names.push_back(std::move(name));
    }
    if (error) return Result::Failure("Could not list " + folder + ": " + error.message());

    std::sort(names.begin(), names.end());
    std::string prefix = folder.ends_with('/') ? folder : folder + "/";
    for (std::string& name : names) name.insert(0, prefix);
    return Result::Success(std::move(names));
}

IoResult<std::string> ReadStoredText(const std::string& path, std::size_t maxBytes) { return ReadWhole(path, maxBytes); }

IoResult<std::vector<std::uint8_t>> ReadStoredBytes(const std::string& path, std::size_t maxBytes) {
    return AsBytes(ReadWhole(path, maxBytes));
}

IoResult<std::string> ReadAllText(const std::string& path) { return ReadWhole(path, SIZE_MAX); }

IoResult<std::vector<std::uint8_t>> ReadAllBytes(const std::string& path) { return AsBytes(ReadWhole(path, SIZE_MAX)); }

IoStatus WriteAllText(const std::string& path, std::string_view text) { return WriteReplacing(path, text, false); }

IoStatus WriteAllBytes(const std::string& path, std::span<const std::uint8_t> bytes) {
    return WriteReplacing(path, {reinterpret_cast<const char*>(bytes.data()), bytes.size()}, false);
}

IoStatus WriteFileDurably(const std::string& path, std::string_view data) { return WriteReplacing(path, data, true); }

IoStatus DeleteFile(const std::string& path) {
    if (::unlink(path.c_str()) != 0 && errno != ENOENT) return Failure("Could not delete", path, errno);
    return IoStatus::Success();
}

IoStatus MoveFile(const std::string& from, const std::string& to) {
    if (::rename(from.c_str(), to.c_str()) != 0) return Failure("Could not move " + from + " to", to, errno);
    return IoStatus::Success();
}

}  // namespace kivo
