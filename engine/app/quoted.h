#pragma once

#include <string>
#include <string_view>

namespace kivo {

// The text in double quotes, for messages. Built by appending: g++ 12 warns falsely
// (-Wrestrict) on `"\"" + std::string(text)`.
inline std::string Quoted(std::string_view text) {
    std::string quoted(1, '"');
    quoted += text;
    quoted += '"';
    return quoted;
}

}  // namespace kivo
