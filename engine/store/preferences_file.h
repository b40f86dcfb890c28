#pragma once

#include <map>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "engine/core/result.h"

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
Result<std::string> EncodePreferences(const PreferenceEntries& entries);

// What could be read of a preferences file. A damaged file still gives every entry that can
// be found whole in it: after a cut, after flipped bits, beside an entry of the wrong type.
struct DecodedPreferences {
    PreferenceEntries entries;
    // Why the file is not whole, empty when it is.
    std::string damage;
    // One message for each entry that was found but could not be read and is left out.
    std::vector<std::string> dropped;
};
DecodedPreferences DecodePreferences(std::string_view text);

}  // namespace kivo
