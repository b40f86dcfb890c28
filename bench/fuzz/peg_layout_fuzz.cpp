// fuzz-libs: game_builder_data engine_core
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "engine/core/log.h"
#include "game/builder/peg_layout.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const bool quiet = (kivo::Log::SetEchoToStandardError(false), true);
    (void)quiet;
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    (void)kivo::ReadPegLayout("fuzz.svg", text, 0.1f);
    // Path data straight, so that mutations need not keep an SVG document intact.
    (void)kivo::ParseLegacyPath(text, 1.0f);
    return 0;
}
