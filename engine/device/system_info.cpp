/*
 * Reports the machine's memory in whole megabytes. A positive simulated size, held in an atomic
 * shared by the setter and the getter, wins over the real one. Otherwise the kernel's memory text
 * is parsed line by line, and page count times page size from sysconf is the fallback when no
 * usable figure is found there.
 */
#include "engine/device/system_info.h"

#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <charconv>
#include <fstream>
#include <limits>
#include <sstream>
#include <string>

#include "engine/core/log.h"

namespace kivo {
namespace {

std::atomic<int> simulatedMegabytes{0};

std::string_view Trimmed(std::string_view text) {
    const std::size_t first = text.find_first_not_of(" \t\r");
    if (first == std::string_view::npos) return {};
    return text.substr(first, text.find_last_not_of(" \t\r") - first + 1);
}

int ReadDeviceMemoryMegabytes() {
    std::ifstream file("/proc/meminfo");
    std::stringstream text;
    text << file.rdbuf();
    if (std::optional<int> megabytes = ParseMemTotalMegabytes(text.str())) return *megabytes;
    const long pages = sysconf(_SC_PHYS_PAGES);
    const long pageSize = sysconf(_SC_PAGESIZE);
    if (pages > 0 && pageSize > 0) return static_cast<int>(static_cast<long long>(pages) * pageSize / (1024 * 1024));
    Log::Warning("The machine's memory size is unknown; taking it as 0 MB");
    return 0;
}

// " 16314196 kB" in whole MB.
std::optional<int> KilobytesAsMegabytes(std::string_view text) {
    text = Trimmed(text);
    long long kilobytes = 0;
    auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), kilobytes);
    if (error != std::errc{} || kilobytes <= 0) return std::nullopt;
    // Text after the number must be exactly "kB" once trimmed; another unit, or none, gives no
    // result.
    if (Trimmed(text.substr(end - text.data())) != "kB") return std::nullopt;
    // Division rounds down: 16314196 kB becomes 15931 MB.
    const long long megabytes = kilobytes / 1024;
    if (megabytes > std::numeric_limits<int>::max()) return std::nullopt;
    return static_cast<int>(megabytes);
}

}  // namespace

int SystemInfo::systemMemorySize() {
    if (int simulated = simulatedMegabytes.load(); simulated > 0) return simulated;
    // Measured once, on the first call that finds no simulated size, then kept for the rest of the
    // run.
    static const int deviceMegabytes = ReadDeviceMemoryMegabytes();
    return deviceMegabytes;
}

void SystemInfo::SetSystemMemorySize(int megabytes) { simulatedMegabytes.store(megabytes > 0 ? megabytes : 0); }

std::optional<int> ParseMemTotalMegabytes(std::string_view meminfo) {
    constexpr std::string_view kKey = "MemTotal:";
    while (!meminfo.empty()) {
        // Without a newline find returns npos, so min makes the last line end at the text's end.
        const std::size_t lineEnd = std::min(meminfo.find('\n'), meminfo.size());
        const std::string_view line = meminfo.substr(0, lineEnd);
        meminfo.remove_prefix(std::min(lineEnd + 1, meminfo.size()));
        if (line.starts_with(kKey)) return KilobytesAsMegabytes(line.substr(kKey.size()));
    }
    return std::nullopt;
}

}  // namespace kivo
