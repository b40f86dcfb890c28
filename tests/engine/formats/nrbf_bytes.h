#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

namespace kivo {

// Builds MS-NRBF streams byte by byte, for records our writer never produces and
// for malformed input.
class NrbfBytes {
public:
    NrbfBytes& U8(int value) {
        data.push_back(static_cast<std::uint8_t>(value));
        return *this;
    }
    NrbfBytes& I32(std::int32_t value) {
        for (int i = 0; i < 4; ++i) U8(static_cast<std::uint32_t>(value) >> (8 * i) & 0xFF);
        return *this;
    }
    NrbfBytes& Str(std::string_view text) {
        U8(static_cast<int>(text.size()));  // short strings only
        data.insert(data.end(), text.begin(), text.end());
        return *this;
    }
    NrbfBytes& Header(std::int32_t rootId = 1) { return U8(0).I32(rootId).I32(-1).I32(1).I32(0); }
    NrbfBytes& Library(std::int32_t id, std::string_view name) { return U8(12).I32(id).Str(name); }
    NrbfBytes& End() { return U8(11); }

    std::vector<std::uint8_t> data;
};

}  // namespace kivo
