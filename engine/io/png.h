#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "engine/core/result.h"
#include "engine/math/color.h"

namespace kivo {

// Decoded pixels, rows from the top. A plain value (no engine object), so
// asset decoders can make one on a worker thread.
struct RgbaImage {
    int width = 0;
    int height = 0;
    std::vector<Color32> pixels;
};

// Any PNG colour type and bit depth decodes to 8-bit RGBA; encoding writes
// 8-bit RGBA. Failures say why.
Result<RgbaImage> DecodePng(std::span<const std::uint8_t> bytes);
Result<std::vector<std::uint8_t>> EncodePng(int width, int height, std::span<const Color32> pixels);

Result<RgbaImage> ReadPngFile(const std::string& path);
// Replaces the file as a whole and durably (see WriteFileDurably).
Status WritePngFile(const std::string& path, int width, int height, std::span<const Color32> pixels);

}  // namespace kivo
