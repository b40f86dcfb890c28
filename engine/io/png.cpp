#include "engine/io/png.h"

#include <png.h>

#include "engine/io/files.h"

namespace kivo {
namespace {

static_assert(sizeof(Color32) == 4, "pixels are handed to libpng as packed RGBA bytes");

// Checked before any pixel memory is taken, so a small file cannot claim a huge image.
constexpr png_uint_32 kMaxSide = 16384;
// 2^25 pixels take 128 MiB at four bytes each. 16384x2048 just fits; 16384x16384 passes the side
// limit but is refused here.
constexpr std::uint64_t kMaxPixels = std::uint64_t{1} << 25;

std::string Reason(const png_image& image) { return image.message[0] != '\0' ? image.message : "unknown error"; }

}  // namespace

Result<RgbaImage> DecodePng(std::span<const std::uint8_t> bytes) {
    using Outcome = Result<RgbaImage>;
    if (bytes.empty()) return Outcome::Failure("Not a PNG image: no data");
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    if (png_image_begin_read_from_memory(&image, bytes.data(), bytes.size()) == 0) {
        png_image_free(&image);
        return Outcome::Failure("Not a PNG image: " + Reason(image));
    }
    if (image.width == 0 || image.height == 0 || image.width > kMaxSide || image.height > kMaxSide ||
        std::uint64_t{image.width} * image.height > kMaxPixels) {
        png_image_free(&image);
        return Outcome::Failure("PNG image too large: " + std::to_string(image.width) + "x" +
                               std::to_string(image.height));
    }
    image.format = PNG_FORMAT_RGBA;
    RgbaImage decoded{static_cast<int>(image.width), static_cast<int>(image.height),
                      std::vector<Color32>(std::size_t{image.width} * image.height)};
    if (png_image_finish_read(&image, nullptr, decoded.pixels.data(), 0, nullptr) == 0) {
        png_image_free(&image);
        return Outcome::Failure("Damaged PNG image: " + Reason(image));
    }
    return Outcome::Success(std::move(decoded));
}

Result<std::vector<std::uint8_t>> EncodePng(int width, int height, std::span<const Color32> pixels) {
    using Outcome = Result<std::vector<std::uint8_t>>;
    if (width <= 0 || height <= 0) return Outcome::Failure("Cannot encode an empty image as PNG");
    if (pixels.size() != static_cast<std::size_t>(width) * static_cast<std::size_t>(height)) {
        return Outcome::Failure("Cannot encode as PNG: " + std::to_string(pixels.size()) + " pixels for a " +
                               std::to_string(width) + "x" + std::to_string(height) + " image");
    }
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    image.width = static_cast<png_uint_32>(width);
    image.height = static_cast<png_uint_32>(height);
    image.format = PNG_FORMAT_RGBA;
    png_alloc_size_t size = 0;
    if (png_image_write_to_memory(&image, nullptr, &size, 0, pixels.data(), 0, nullptr) == 0) {
        return Outcome::Failure("PNG encoding failed: " + Reason(image));
    }
    std::vector<std::uint8_t> bytes(size);
    if (png_image_write_to_memory(&image, bytes.data(), &size, 0, pixels.data(), 0, nullptr) == 0) {
        return Outcome::Failure("PNG encoding failed: " + Reason(image));
    }
    bytes.resize(size);
    return Outcome::Success(std::move(bytes));
}

Result<RgbaImage> ReadPngFile(const std::string& path) {
    const Result<std::vector<std::uint8_t>> bytes = ReadAllBytes(path);
    if (!bytes.Ok()) return Result<RgbaImage>::Failure(bytes.error);
    Result<RgbaImage> decoded = DecodePng(bytes.value);
    if (!decoded.Ok()) decoded.error = path + ": " + decoded.error;
    return decoded;
}

Status WritePngFile(const std::string& path, int width, int height, std::span<const Color32> pixels) {
    const Result<std::vector<std::uint8_t>> bytes = EncodePng(width, height, pixels);
    if (!bytes.Ok()) return Status::Failure(path + ": " + bytes.error);
    return WriteFileDurably(path, {reinterpret_cast<const char*>(bytes.value.data()), bytes.value.size()});
}

}  // namespace kivo
