// fuzz-libs: engine_png
// The PNG decoder on arbitrary bytes: whatever decodes must encode and decode to the same pixels.
#include <cstdlib>
#include <span>

#include "engine/io/png.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    kivo::Texture texture;
    if (!kivo::DecodePng(std::span<const std::uint8_t>(data, size), texture).Ok()) {
        if (texture.width() != 0 || !texture.pixels().empty()) std::abort();
        return 0;
    }
    const auto encoded = kivo::EncodePng(texture);
    kivo::Texture again;
    if (!encoded.Ok() || !kivo::DecodePng(encoded.value, again).Ok() || again.pixels() != texture.pixels()) std::abort();
    return 0;
}
