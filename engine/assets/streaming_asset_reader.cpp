/*
 * Turns a request for a shipped file into a load-queue job and a shared handle the caller can
 * poll. Read checks the path and returns the unfinished handle at once; the job's work never
 * touches that handle, and only the completion it returns, run on the main thread, fills it and
 * calls the callback. A refused path takes the same route, so its failure also arrives in a later
 * frame.
 */
#include "engine/assets/streaming_asset_reader.h"

#include "engine/assets/content_path.h"
#include "engine/assets/load_queue.h"
#include "engine/core/log.h"
#include "engine/io/files.h"
#include "engine/io/paths.h"

namespace kivo {
namespace {

using Bytes = Result<std::vector<std::uint8_t>>;

void Complete(FileRead& read, Bytes outcome, const std::function<void(const FileRead&)>& done) {
    read.bytes = std::move(outcome.value);
    read.error = std::move(outcome.error);
    // Set before Ok() is asked, which is false until then, and before done runs, so the callback
    // sees a finished handle.
    read.isDone = true;
    if (!read.Ok()) Log::Error("Failed to read streaming asset \"" + read.path + "\": " + read.error);
    if (done) done(read);
}

}  // namespace

StreamingAssetReader::StreamingAssetReader(World& world) : queue_(world.Service<LoadQueue>()) {}

std::shared_ptr<const FileRead> StreamingAssetReader::Read(const std::string& relativePath,
                                                           std::function<void(const FileRead&)> done) {
    auto read = std::make_shared<FileRead>();
    read->path = relativePath;
    const bool contained = IsContainedRelativePath(relativePath);
    const std::string fullPath = contained ? StreamingAssetsPath() + "/" + relativePath : std::string();
    queue_.Submit([read, contained, fullPath, done = std::move(done)]() mutable -> LoadQueue::Completion {
        Bytes outcome = contained ? ReadStoredBytes(fullPath, kMaxContentFileBytes)
                                  : Bytes::Failure("the path is not inside the streaming-assets folder");
        return [read, outcome = std::move(outcome), done = std::move(done)]() mutable {
            Complete(*read, std::move(outcome), done);
        };
    });
    return read;
}

}  // namespace kivo
