#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace kivo {

// Decodes one UTF-8 sequence at p; returns its length, or 0 where it is not well
// formed (overlong forms, surrogates and code points past U+10FFFF are not).
std::size_t DecodeUtf8(const std::uint8_t* p, std::size_t left, char32_t& code);

bool IsValidUtf8(std::string_view text);

// Appends the UTF-8 form of code; false for a surrogate or a code point past U+10FFFF.
bool AppendUtf8(char32_t code, std::string& out);

}  // namespace kivo
