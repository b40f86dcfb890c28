#pragma once

#include <map>
#include <string>
#include <string_view>
#include <variant>

#include "engine/io/io_status.h"

namespace kivo {

using PreferenceValue = std::variant<std::string, int, float>;
using PreferenceEntries = std::map<std::string, PreferenceValue>;

// The preferences file: JSON that keeps every value exactly.
//   {"kivoPreferences": 1, "entries": [{"key": "Mute", "int": 1}, ...]}
// Each entry has its key and one value member, named for its type: "string", "int" (32-bit)
// or "float". Text that is not valid UTF-8 (JSON strings can only be UTF-8) goes into
// "keyBase64" or "stringBase64" instead. A finite float is written as a JSON number, which
// round-trips bit for bit; NaN and the infinities, which JSON cannot write, go into
// "floatBits", the eight hex digits of their bit pattern.
IoResult<std::string> EncodePreferences(const PreferenceEntries& entries);
IoResult<PreferenceEntries> DecodePreferences(std::string_view text);

}  // namespace kivo
