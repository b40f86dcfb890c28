// fuzz-libs: engine_store
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "engine/store/preferences_file.h"

// Whatever entries a text gives, whole or salvaged, must write a whole file that reads back to
// the very same entries.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const kivo::DecodedPreferences decoded = kivo::DecodePreferences(text);
    const kivo::Result<std::string> written = kivo::EncodePreferences(decoded.entries);
    if (!written.Ok()) std::abort();
    const kivo::DecodedPreferences again = kivo::DecodePreferences(written.value);
    if (!again.damage.empty()) std::abort();
    const kivo::Result<std::string> rewritten = kivo::EncodePreferences(again.entries);
    if (!rewritten.Ok() || rewritten.value != written.value) std::abort();
    return 0;
}
