// fuzz-libs: engine_png
// The PNG decoder on arbitrary bytes: whatever decodes must encode and decode to the same pixels.
#include <cstdlib>
#include <span>

#include "engine/io/png.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const auto decoded = kivo::DecodePng(std::span<const std::uint8_t>(data, size));
    if (!decoded.Ok()) return 0;
    const kivo::RgbaImage& image = decoded.value;
    const auto encoded = kivo::EncodePng(image.width, image.height, image.pixels);
    if (!encoded.Ok()) std::abort();
    const auto again = kivo::DecodePng(encoded.value);
    if (!again.Ok() || again.value.pixels != image.pixels) std::abort();
    return 0;
}
