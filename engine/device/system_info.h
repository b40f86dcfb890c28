#pragma once

#include <optional>
#include <string_view>

namespace kivo {

// Facts about the machine the game runs on.
namespace SystemInfo {
// Memory of the machine in MB (MemTotal of /proc/meminfo), unless a test set another.
int systemMemorySize();
// Simulates a machine with that much memory; 0 or less goes back to the real one.
void SetSystemMemorySize(int megabytes);
}  // namespace SystemInfo

// MemTotal of a /proc/meminfo text in whole MB; none when the text has no usable MemTotal.
std::optional<int> ParseMemTotalMegabytes(std::string_view meminfo);

}  // namespace kivo
