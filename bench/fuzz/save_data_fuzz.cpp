// fuzz-libs: game_builder_data engine_core
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "game/builder/save_data.h"

// Whatever reads must write a text that reads back to the same snapshot.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const auto snapshot = kivo::SaveDataFromJson(text);
    if (!snapshot.Ok()) {
        return 0;
    }
    const auto again = kivo::SaveDataFromJson(kivo::SaveDataToJson(snapshot.value));
    if (!again.Ok() || again.value != snapshot.value) {
        std::abort();
    }
    return 0;
}
