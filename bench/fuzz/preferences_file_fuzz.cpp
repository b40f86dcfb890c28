// fuzz-libs: engine_store
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "engine/store/preferences_file.h"

// A file that reads must write a text that reads back to the very same entries.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const kivo::IoResult<kivo::PreferenceEntries> entries = kivo::DecodePreferences(text);
    if (!entries.Ok()) return 0;
    const kivo::IoResult<std::string> written = kivo::EncodePreferences(entries.value);
    if (!written.Ok()) std::abort();
    const kivo::IoResult<kivo::PreferenceEntries> again = kivo::DecodePreferences(written.value);
    if (!again.Ok()) std::abort();
    const kivo::IoResult<std::string> rewritten = kivo::EncodePreferences(again.value);
    if (!rewritten.Ok() || rewritten.value != written.value) std::abort();
    return 0;
}
