/*
 * Turns piece data into a file on disk and prepares the folder it goes to. WritePieceFile first
 * builds the whole byte stream in memory, then has PieceFileName pick a free name from the
 * device's clock, and last hands both to the durable write. Names are plain timestamps, so the
 * calendar helpers only serve to step past a second that is already taken. Failures to make the
 * folder or write a piece are logged and reach the caller as false or an empty name.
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
constexpr std::string_view kExtension = ".bytes";
// The names the file layer writes a file under before renaming it into place.
constexpr std::string_view kTemporaryPattern = ".kivo-*.tmp";

bool IsLeapYear(int year) { return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0; }

int DaysInMonth(int year, int month) {
    static constexpr int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    return month == 2 && IsLeapYear(year) ? 29 : kDays[month - 1];
}

// Carries like a clock: each unit that overflows is reset before the next larger one is raised, so
// 2023-12-31 23:59:59 becomes 2024-01-01 00:00:00. The month is still in 1 to 12 when DaysInMonth
// indexes its table with it.
DateTime NextSecond(DateTime time) {
    time.millisecond = 0;
    if (++time.second < 60) return time;
    time.second = 0;
    if (++time.minute < 60) return time;
    time.minute = 0;
    if (++time.hour < 24) return time;
    time.hour = 0;
    if (++time.day <= DaysInMonth(time.year, time.month)) return time;
    time.day = 1;
    if (++time.month <= 12) return time;
    time.month = 1;
    ++time.year;
    return time;
}

std::string WithSlash(const std::string& folder) {
    return folder.empty() || folder.back() == '/' ? folder : folder + "/";
}

}  // namespace

std::string PearlSavePath() { return PersistentDataPath() + "/Pearls/"; }

bool OpenPieceFolder(const std::string& folder) {
    if (const IoStatus made = CreateDirectory(folder); !made.Ok()) {
        Log::Error("Could not open the piece folder. Reason: " + made.error);
        return false;
    }
    const IoResult<std::vector<std::string>> leftovers = ListFiles(folder, kTemporaryPattern);
    for (const std::string& leftover : leftovers.value) {
        // A leftover that cannot be removed is only a warning, since the folder can still take new
        // pieces.
        if (const IoStatus removed = DeleteFile(leftover); !removed.Ok()) Log::Warning(removed.error);
    }
    return true;
}

std::string PieceFileName(const std::string& folder, DateTime moment) {
    const std::string prefix = WithSlash(folder);
    std::string name = prefix + FormatDateTime(moment, kNamePattern) + std::string(kExtension);
    while (FileExists(name)) {
        moment = NextSecond(moment);
        name = prefix + FormatDateTime(moment, kNamePattern) + std::string(kExtension);
    }
    return name;
}

std::string WritePieceFile(const std::string& folder, const SimpleData& data) {
    // Encoded before a name is chosen, so data that cannot be encoded never touches the folder.
    const SimpleDataWriteResult stream = WriteSimpleDataStream(data);
    if (!stream.error.empty()) {
        Log::Error("Failed to save file. Reason: " + stream.error);
        return {};
    }
    const std::string fileName = PieceFileName(folder, Now());
    const std::string_view bytes(reinterpret_cast<const char*>(stream.bytes.data()), stream.bytes.size());
    if (const IoStatus written = WriteFileDurably(fileName, bytes); !written.Ok()) {
        Log::Error("Failed to save file. Reason: " + written.error);
        return {};
    }
    return fileName;
}

}  // namespace kivo
