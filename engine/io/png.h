#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "engine/io/io_status.h"
#include "engine/render/texture.h"

namespace kivo {

// PNG images to and from RGBA8 textures (rows from the top). Any PNG colour
// type and bit depth decodes; encoding writes 8-bit RGBA. On failure the
// texture is left empty and the message says why.
IoStatus DecodePng(std::span<const std::uint8_t> bytes, Texture& texture);
IoResult<std::vector<std::uint8_t>> EncodePng(const Texture& texture);

IoStatus ReadPngFile(const std::string& path, Texture& texture);
// Replaces the file as a whole (see WriteAllBytes).
IoStatus WritePngFile(const std::string& path, const Texture& texture);

}  // namespace kivo
