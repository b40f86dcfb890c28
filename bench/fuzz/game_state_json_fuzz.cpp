// fuzz-libs: game_progress
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "game/progress/game_state_json.h"

// Whatever reads must write a text that reads back and writes the same again.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    std::string error;
    const auto state = kivo::GameStateFromJson(text, error);
    if (!state) {
        return 0;
    }
    const std::string written = kivo::GameStateToJson(*state);
    const auto again = kivo::GameStateFromJson(written, error);
    if (!again || kivo::GameStateToJson(*again) != written) {
        std::abort();
    }
    return 0;
}
