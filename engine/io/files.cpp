/*
 * Reads, writes, lists and deletes whole files through POSIX calls and std::filesystem, turning
 * failures into messages. Writes share one route: WriteTemporary puts the data under a fresh name
 * in the target's folder, then a rename replaces the target or ClaimFreeName gives the data a name
 * that is still free. Durable writes also sync the file before that step and the folder after it.
 * Reads share ReadWhole, which judges the opened file rather than its path. RemoveStaleTemporaries
 * relies on the PID inside a temporary's name to tell an abandoned one from one in use.
 */
#include "engine/io/files.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <functional>
#include <limits>
#include <optional>

namespace kivo {
namespace {

namespace fs = std::filesystem;

std::string Reason(int error) { return std::strerror(error); }

Status Failure(std::string_view what, const std::string& path, int error) {
    return Status::Failure(std::string(what) + " " + path + ": " + Reason(error));
}

// A bare name such as "a.txt" has an empty parent. Without the ".", the temporary's path would
// begin with "/" and land in the root folder instead of beside the target.
std::string ParentFolder(const std::string& path) {
    std::string parent = fs::path(path).parent_path().string();
    return parent.empty() ? "." : parent;
}

// Owns one descriptor and closes it on every way out of a scope; a negative value means there is
// none. Copying is ruled out because two owners would close the same number twice.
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
        // Forgotten even when close() fails, so the destructor does not close the number again; by
        // then it could belong to a file opened elsewhere.
        fd_ = -1;
        return result;
    }

private:
    int fd_;
};

// write() may take only part of the data, so this goes on from where it stopped: if 4096 of 10000
// bytes are taken, the next call offers the remaining 5904. On false, errno still holds the reason
// for the caller.
bool WriteAll(int fd, const char* data, std::size_t size) {
    while (size > 0) {
        ssize_t written = ::write(fd, data, size);
        if (written < 0) {
            // A signal came before anything was written, so the same bytes are offered again.
            if (errno == EINTR) continue;
            return false;
        }
        data += written;
        size -= static_cast<std::size_t>(written);
    }
    return true;
}

constexpr std::string_view kTemporaryPrefix = ".kivo-";
constexpr std::string_view kTemporarySuffix = ".tmp";

// A fresh name in the folder, short enough beside any target name: ".kivo-PID-N.tmp". The PID
// tells whether the writer may still be at work (see RemoveStaleTemporaries).
std::string TemporaryNameIn(const std::string& folder) {
    // Atomic, so threads writing at the same time get different numbers; the PID keeps processes
    // apart.
    static std::atomic<unsigned> counter{0};
    return folder + "/" + std::string(kTemporaryPrefix) + std::to_string(::getpid()) + "-" + std::to_string(counter++) +
           std::string(kTemporarySuffix);
}

// The writer's PID from a name of TemporaryNameIn's form; none for any other name.
std::optional<pid_t> TemporaryWriter(std::string_view name) {
    // ".kivo-412-7.tmp" is cut down to "412-7", which gives writer 412. The prefix ends in '-' and
    // shares no characters with the suffix, so a name that passes both tests is long enough to
    // lose both.
    if (!name.starts_with(kTemporaryPrefix) || !name.ends_with(kTemporarySuffix)) return std::nullopt;
    name.remove_prefix(kTemporaryPrefix.size());
    name.remove_suffix(kTemporarySuffix.size());
    const std::size_t dash = name.find('-');
    if (dash == std::string_view::npos) return std::nullopt;
    auto allDigits = [](std::string_view digits) {
        // Ten digits hold any 32-bit PID and keep the sum below far within a long long, so it
        // cannot overflow before its range is checked.
        return !digits.empty() && digits.size() <= 10 &&
               std::all_of(digits.begin(), digits.end(), [](char c) { return c >= '0' && c <= '9'; });
    };
    if (!allDigits(name.substr(0, dash)) || !allDigits(name.substr(dash + 1))) return std::nullopt;
    long long pid = 0;
    for (char c : name.substr(0, dash)) pid = pid * 10 + (c - '0');
    // Zero must not get through: kill() takes it for the caller's whole process group, not for one
    // process.
    if (pid <= 0 || pid > std::numeric_limits<pid_t>::max()) return std::nullopt;
    return static_cast<pid_t>(pid);
}

// This process writes a temporary only within one call, so at a call's start its own are left
// over from an earlier process with the same PID; another running process may be writing its own.
bool IsRunningProcess(pid_t pid) {
#ifdef __EMSCRIPTEN__
    // A page is the only process there is (its libc would call every other one alive).
    (void)pid;
    return false;
#else
    if (pid == ::getpid()) return false;
    // Signal 0 delivers nothing and only tests whether the process exists. EPERM means that it
    // does but belongs to another user, so its file must stay.
    return ::kill(pid, 0) == 0 || errno == EPERM;
#endif
}

// Gives the temporary the candidate's name unless a file already has it.
bool ClaimFreeName(const std::string& temporary, const std::string& candidate) {
#ifdef __EMSCRIPTEN__
    // A page's file system has no hard links, and nothing but this call writes it meanwhile.
    struct stat existing {};
    // lstat() also sees a link whose target is missing, so such a name counts as taken. EEXIST is
    // set by hand to give the caller the same answer as link() does.
    if (::lstat(candidate.c_str(), &existing) == 0) {
        errno = EEXIST;
        return false;
    }
    return ::rename(temporary.c_str(), candidate.c_str()) == 0;
#else
    // link() never replaces a file, so two writers can never claim the same name.
    return ::link(temporary.c_str(), candidate.c_str()) == 0;
#endif
}

// A new or renamed file is an entry in its folder, and syncing the file alone does not put that
// entry on disk. This makes the name last as well as the data.
Status SyncFolder(const std::string& folder) {
    FileDescriptor fd(::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (fd.get() < 0) return Failure("Could not open folder", folder, errno);
    // Some file systems cannot sync a folder; their renames are as durable as they get.
    if (::fsync(fd.get()) != 0 && errno != EINVAL && errno != ENOTSUP) return Failure("Could not sync folder", folder, errno);
    return Status::Success();
}

// The data, complete (and synced when durable), under a fresh temporary name in the folder;
// a failure leaves nothing. path is only named in the messages.
Result<std::string> WriteTemporary(const std::string& folder, const std::string& path, std::string_view data, bool durable) {
    using Outcome = Result<std::string>;
    std::string temporary;
    int fd = -1;
    // A leftover from an earlier process with the same PID can hold a name, so each attempt moves
    // on to the next number. Any other error ends the loop at once, since another name would not
    // cure it.
    for (int attempt = 0; attempt < 100 && fd < 0; ++attempt) {
        temporary = TemporaryNameIn(folder);
        // O_EXCL makes the open fail when the name exists in any form, a link included, so the
        // data never goes into a file that was already there.
        fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd < 0 && errno != EEXIST) return Outcome::Failure(Failure("Could not write", path, errno).error);
    }
    if (fd < 0) return Outcome::Failure(Failure("Could not write", path, EEXIST).error);

    FileDescriptor file(fd);
    // The error arrives as an argument, read from errno before unlink() runs and can overwrite it.
    auto abandon = [&](std::string_view what, int error) {
        ::unlink(temporary.c_str());
        return Outcome::Failure(Failure(what, path, error).error);
    };
    if (!WriteAll(file.get(), data.data(), data.size())) return abandon("Could not write", errno);
    // The sync has to come before the caller's rename or link; otherwise a power cut could keep
    // the new name with only part of its data.
    if (durable && ::fsync(file.get()) != 0) return abandon("Could not sync", errno);
    if (file.Close() != 0) return abandon("Could not write", errno);
    return Outcome::Success(std::move(temporary));
}

// The temporary goes in the target's own folder because rename() cannot cross file systems, and
// within one it swaps the name in a single step.
Status WriteReplacing(const std::string& path, std::string_view data, bool durable) {
    const std::string folder = ParentFolder(path);
    Result<std::string> temporary = WriteTemporary(folder, path, data, durable);
    if (!temporary.Ok()) return Status::Failure(std::move(temporary.error));
    if (::rename(temporary.value.c_str(), path.c_str()) != 0) {
        // Kept aside because the unlink() that follows may change errno.
        const int error = errno;
        ::unlink(temporary.value.c_str());
        return Failure("Could not replace", path, error);
    }
    // If this sync fails, the caller gets a failure although the new content is already in place
    // under path.
    if (durable) return SyncFolder(folder);
    return Status::Success();
}

// Refuses by kind and size before reading, then reads to the end of the file instead of trusting
// the reported size, which can change meanwhile.
Result<std::string> ReadWhole(const std::string& path, std::size_t maxBytes) {
    using Outcome = Result<std::string>;
    // O_NONBLOCK lets the open of a FIFO return without waiting for a writer, so that the type
    // check below can refuse it. With O_NOFOLLOW a link at the end of the path fails with ELOOP,
    // which gets a message of its own.
    FileDescriptor file(::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK));
    if (file.get() < 0) {
        if (errno == ELOOP) return Outcome::Failure("Could not open " + path + ": it is a link, which is not followed");
        return Outcome::Failure("Could not open " + path + ": " + Reason(errno));
    }
    struct stat info {};
    // Asks the open descriptor, not the path, so the type and size belong to the very file that is
    // read even if the path is replaced in between.
    if (::fstat(file.get(), &info) != 0) return Outcome::Failure("Could not read " + path + ": " + Reason(errno));
    if (S_ISDIR(info.st_mode)) return Outcome::Failure("Could not read " + path + ": " + Reason(EISDIR));
    if (!S_ISREG(info.st_mode)) return Outcome::Failure("Could not read " + path + ": it is not a regular file");
    const std::string tooLarge = "Could not read " + path + ": it holds more than " + std::to_string(maxBytes) +
                                 " bytes, the most a file of its kind may hold";
    // Tested before the reserve below, so an oversized file costs no memory.
    if (static_cast<std::uintmax_t>(info.st_size) > maxBytes) return Outcome::Failure(tooLarge);

    std::string content;
    content.reserve(static_cast<std::size_t>(info.st_size));
    char buffer[65536];
    for (;;) {
        ssize_t count = ::read(file.get(), buffer, sizeof buffer);
        if (count == 0) break;
        if (count < 0) {
            if (errno == EINTR) continue;
            return Outcome::Failure("Could not read " + path + ": " + Reason(errno));
        }
        // A file that grows while it is read is held to the same limit.
        if (static_cast<std::size_t>(count) > maxBytes - content.size()) return Outcome::Failure(tooLarge);
        // The check above keeps the content at or below maxBytes, so its subtraction cannot wrap.
        // With a limit of 100 and 60 bytes read, a further 50 exceed the remaining 40 and are
        // refused.
        content.append(buffer, static_cast<std::size_t>(count));
    }
    return Outcome::Success(std::move(content));
}

// Copies the text byte for byte, or passes the error on unchanged.
Result<std::vector<std::uint8_t>> AsBytes(Result<std::string> text) {
    if (!text.Ok()) return Result<std::vector<std::uint8_t>>::Failure(std::move(text.error));
    return Result<std::vector<std::uint8_t>>::Success({text.value.begin(), text.value.end()});
}

}  // namespace

// The search set is given with its length of 3, because a plain C string would end before the NUL
// and leave it out. ".." is refused anywhere, so "a..b" fails too.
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
            // The star takes nothing at first. Its place and the current place in the name are
            // kept for a retry.
            starPattern = p++;
            starName = n;
        } else if (starPattern != std::string_view::npos) {
            // For "abcb" against "*b", the first 'b' matches but leaves "cb" over, so the star
            // grows to "a", "ab" and then "abc", after which the last 'b' ends both.
            p = starPattern + 1;
            n = ++starName;
        } else {
            return false;
        }
    }
    while (p < pattern.size() && pattern[p] == '*') ++p;
    // Pattern left over means that the name ended too soon: "a*" matches "a", while "a?" does not.
    return p == pattern.size();
}

// Any error, such as a folder that may not be searched, reads as false. A link is judged by its
// target.
bool FileExists(const std::string& path) {
    std::error_code error;
    return fs::is_regular_file(path, error);
}

bool DirectoryExists(const std::string& path) {
    std::error_code error;
    return fs::is_directory(path, error);
}

Status CreateDirectory(const std::string& path) {
    std::error_code error;
    fs::create_directories(path, error);
    if (error) return Status::Failure("Could not create folder " + path + ": " + error.message());
    // Looks again so that success means a folder is really there, not some other file of that
    // name.
    if (!DirectoryExists(path)) return Failure("Could not create folder", path, ENOTDIR);
    return Status::Success();
}

Result<std::vector<std::string>> ListFiles(const std::string& folder, std::string_view pattern) {
    using Outcome = Result<std::vector<std::string>>;
    std::error_code error;
    fs::directory_iterator entries(folder, error);
    if (error) return Outcome::Failure("Could not list " + folder + ": " + error.message());

    std::vector<std::string> names;
    // An iterator that fails to advance becomes the end iterator, so an error ends the loop
    // quietly and has to be checked after it.
    for (; entries != fs::directory_iterator(); entries.increment(error)) {
        std::error_code statusError;
        // An entry whose type cannot be read, for example because it was just deleted, is left out
        // without failing the whole list.
        if (!entries->is_regular_file(statusError)) continue;
        std::string name = entries->path().filename().string();
        if (MatchesPattern(name, pattern)) names.push_back(std::move(name));
    }
    if (error) return Outcome::Failure("Could not list " + folder + ": " + error.message());

    std::sort(names.begin(), names.end());
    // Avoids a doubled slash: "/" stays as it is, "photos" becomes "photos/".
    std::string prefix = folder.ends_with('/') ? folder : folder + "/";
    for (std::string& name : names) name.insert(0, prefix);
    return Outcome::Success(std::move(names));
}

Result<std::string> ReadStoredText(const std::string& path, std::size_t maxBytes) { return ReadWhole(path, maxBytes); }

Result<std::vector<std::uint8_t>> ReadStoredBytes(const std::string& path, std::size_t maxBytes) {
    return AsBytes(ReadWhole(path, maxBytes));
}

// No size can exceed SIZE_MAX, so neither limit check in ReadWhole takes effect.
Result<std::string> ReadAllText(const std::string& path) { return ReadWhole(path, SIZE_MAX); }

Result<std::vector<std::uint8_t>> ReadAllBytes(const std::string& path) { return AsBytes(ReadWhole(path, SIZE_MAX)); }

Status WriteAllText(const std::string& path, std::string_view text) { return WriteReplacing(path, text, false); }

Status WriteAllBytes(const std::string& path, std::span<const std::uint8_t> bytes) {
    return WriteReplacing(path, {reinterpret_cast<const char*>(bytes.data()), bytes.size()}, false);
}

Status WriteFileDurably(const std::string& path, std::string_view data) { return WriteReplacing(path, data, true); }

Result<std::string> WriteNewFileDurably(const std::string& folder, const std::function<std::string(int)>& nameFor,
                                          int attempts, std::string_view data) {
    using Outcome = Result<std::string>;
    // The data is written and synced once, before a name is tried, so the chosen name never shows
    // an incomplete file. nameFor(1) serves only the messages here.
    Result<std::string> temporary = WriteTemporary(folder, folder + "/" + nameFor(1), data, true);
    if (!temporary.Ok()) return temporary;
    // This answer stands when all names are taken, and also when attempts is below 1 and the loop
    // does not run.
    Outcome claimed = Outcome::Failure("no free file name for " + nameFor(1) + " in " + folder);
    for (int attempt = 1; attempt <= attempts; ++attempt) {
        const std::string candidate = folder + "/" + nameFor(attempt);
        // After link() the file has two names until the unlink() below the loop removes the
        // temporary one. Where rename() did the work, that unlink() finds nothing, and its result
        // is ignored.
        if (ClaimFreeName(temporary.value, candidate)) {
            claimed = Outcome::Success(candidate);
            break;
        }
        // Only a taken name is worth another attempt; errno still comes from ClaimFreeName here.
        if (errno != EEXIST) {
            claimed = Outcome::Failure(Failure("Could not create", candidate, errno).error);
            break;
        }
    }
    ::unlink(temporary.value.c_str());
    if (!claimed.Ok()) return claimed;
    // Runs after the unlink() so that one sync covers both the new name and the removed one. If it
    // fails, the file nevertheless exists under the claimed name.
    if (Status synced = SyncFolder(folder); !synced.Ok()) return Outcome::Failure(std::move(synced.error));
    return claimed;
}

Status RemoveStaleTemporaries(const std::string& folder) {
    if (!DirectoryExists(folder)) return Status::Success();
    Result<std::vector<std::string>> candidates = ListFiles(folder, std::string(kTemporaryPrefix) + "*");
    if (!candidates.Ok()) return Status::Failure(std::move(candidates.error));
    Status outcome = Status::Success();
    for (const std::string& path : candidates.value) {
        const std::optional<pid_t> writer = TemporaryWriter(fs::path(path).filename().string());
        // The listing matches by prefix only, so a name like ".kivo-notes.tmp" arrives here,
        // yields no writer and is kept. If an unrelated process now has the writer's PID, the file
        // stays until a later call.
        if (!writer || IsRunningProcess(*writer)) continue;
        // Keeps the first error but goes on, so one file that cannot be deleted does not hold back
        // the others.
        if (Status removed = DeleteFile(path); !removed.Ok() && outcome.Ok()) outcome = std::move(removed);
    }
    return outcome;
}

Status DeleteFile(const std::string& path) {
    if (::unlink(path.c_str()) != 0 && errno != ENOENT) return Failure("Could not delete", path, errno);
    return Status::Success();
}

// Fails when the two paths are on different file systems, as rename() does not copy, and syncs
// nothing. The message text ends in "to" because Failure appends the path.
Status MoveFile(const std::string& from, const std::string& to) {
    if (::rename(from.c_str(), to.c_str()) != 0) return Failure("Could not move " + from + " to", to, errno);
    return Status::Success();
}

}  // namespace kivo
