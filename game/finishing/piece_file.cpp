/*
 * Names finished pieces by their time and writes them as serialised streams into the piece folder.
 * WritePieceFile chooses a free name and passes it to WritePieceFileAs; a caller that has to know
 * the name beforehand takes the two steps itself. Failures are logged here and reach the caller as
 * false or an empty name.
 */
#include "game/finishing/piece_file.h"

#include <string_view>
#include <vector>

#include "engine/core/log.h"
#include "engine/io/date_format.h"
#include "engine/io/files.h"
#include "engine/io/paths.h"
#include "game/finishing/simple_data_stream.h"

namespace kivo {
namespace {

constexpr std::string_view kNamePattern = "yyyyMMdd_HHmmss";

// An empty folder stays empty, so the name becomes relative instead of starting at the root.
std::string WithSlash(const std::string& folder) {
    return folder.empty() || folder.back() == '/' ? folder : folder + "/";
}

}  // namespace

std::string PearlSavePath() { return PersistentDataPath() + std::string(kPieceFolder); }

bool OpenPieceFolder(const std::string& folder) {
    if (const Status made = CreateDirectory(folder); !made.Ok()) {
        Log::Error("Could not open the piece folder. Reason: " + made.error);
        return false;
    }
    // Leftovers that cannot be removed only give a warning; the folder still counts as open.
    if (const Status removed = RemoveStaleTemporaries(folder); !removed.Ok()) Log::Warning(removed.error);
    return true;
}

std::string PieceFileName(const std::string& folder, DateTime moment) {
    const std::string prefix = WithSlash(folder);
    const auto nameAt = [&prefix](const DateTime& time) {
        return prefix + FormatDateTime(time, kNamePattern) + std::string(kPieceExtension);
    };
    // With 14:05:09 taken and the next second free, a piece of that moment is named
    // "…_140510.bytes".
    return nameAt(FirstFreeSecond(moment, [&nameAt](const DateTime& time) { return FileExists(nameAt(time)); }));
}

bool WritePieceFileAs(const std::string& fileName, const SimpleData& data) {
    // The whole stream is built in memory first, so a failure here touches no file.
    const Result<std::vector<std::uint8_t>> stream = WriteSimpleDataStream(data);
    if (!stream.error.empty()) {
        Log::Error("Failed to save file. Reason: " + stream.error);
        return false;
    }
    const std::string_view bytes(reinterpret_cast<const char*>(stream.value.data()), stream.value.size());
    if (const Status written = WriteFileDurably(fileName, bytes); !written.Ok()) {
        Log::Error("Failed to save file. Reason: " + written.error);
        return false;
    }
    return true;
}

std::string WritePieceFile(const std::string& folder, const SimpleData& data) {
    const std::string fileName = PieceFileName(folder, Now());
    return WritePieceFileAs(fileName, data) ? fileName : std::string();
}

}  // namespace kivo
