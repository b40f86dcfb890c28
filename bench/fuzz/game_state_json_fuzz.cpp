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
    const auto state = kivo::GameStateFromJson(text);
    if (!state.Ok()) {
        return 0;
    }
    const std::string written = kivo::GameStateToJson(state.value);
    const auto again = kivo::GameStateFromJson(written);
    if (!again.Ok() || kivo::GameStateToJson(again.value) != written) {
        std::abort();
    }
    return 0;
}
