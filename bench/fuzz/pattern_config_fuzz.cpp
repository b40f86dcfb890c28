// fuzz-libs: game_builder_data engine_core
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "game/builder/pattern_config.h"

// Whatever reads must write a text that reads back to the same pattern.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    std::string error;
    const auto config = kivo::ReadPatternConfig("fuzz", text, error);
    if (!config) {
        return 0;
    }
    const std::string written = kivo::WritePatternConfig(config->pegBoardFile, config->usedColors, config->beads);
    const auto again = kivo::ReadPatternConfig("fuzz", written, error);
    if (!again || again->pegBoardFile != config->pegBoardFile || again->usedColors != config->usedColors ||
        again->beads != config->beads) {
        std::abort();
    }
    return 0;
}
