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
    const auto config = kivo::ReadPatternConfig("fuzz", text);
    // Refusing a text is a valid outcome; only texts that read are held to the round trip.
    if (!config.Ok()) {
        return 0;
    }
    const kivo::PatternConfig& read = config.value;
    const std::string written = kivo::WritePatternConfig(read.pegBoardFile, read.usedColors, read.beads);
    const auto again = kivo::ReadPatternConfig("fuzz", written);
    // Compares the parsed fields, not the texts, since the input may be laid out differently from
    // what the writer produces. The failed read is tested first, so its value is never compared.
    if (!again.Ok() || again.value.pegBoardFile != read.pegBoardFile || again.value.usedColors != read.usedColors ||
        again.value.beads != read.beads) {
        std::abort();
    }
    return 0;
}
