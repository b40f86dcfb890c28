#include "engine/io/png.h"

#include <png.h>

#include "engine/io/files.h"

namespace kivo {
namespace {

static_assert(sizeof(Color32) == 4, "textures are handed to libpng as packed RGBA bytes");

// Checked before any pixel memory is taken, so a small file cannot claim a huge image.
constexpr png_uint_32 kMaxSide = 16384;
constexpr std::uint64_t kMaxPixels = std::uint64_t{1} << 25;

std::string Reason(const png_image& image) { return image.message[0] != '\0' ? image.message : "unknown error"; }

}  // namespace

IoStatus DecodePng(std::span<const std::uint8_t> bytes, Texture& texture) {
    texture.Resize(0, 0);
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    if (bytes.empty()) return IoStatus::Failure("Not a PNG image: no data");
    if (png_image_begin_read_from_memory(&image, bytes.data(), bytes.size()) == 0) {
        png_image_free(&image);
        return IoStatus::Failure("Not a PNG image: " + Reason(image));
    }
    if (image.width == 0 || image.height == 0 || image.width > kMaxSide || image.height > kMaxSide ||
        std::uint64_t{image.width} * image.height > kMaxPixels) {
        png_image_free(&image);
        return IoStatus::Failure("PNG image too large: " + std::to_string(image.width) + "x" +
                                 std::to_string(image.height));
    }
    image.format = PNG_FORMAT_RGBA;
    texture.Resize(static_cast<int>(image.width), static_cast<int>(image.height));
    if (png_image_finish_read(&image, nullptr, texture.pixels().data(), 0, nullptr) == 0) {
        png_image_free(&image);
        texture.Resize(0, 0);
        return IoStatus::Failure("Damaged PNG image: " + Reason(image));
    }
    texture.MarkChanged();
    return IoStatus::Success();
}

IoResult<std::vector<std::uint8_t>> EncodePng(const Texture& texture) {
    using Result = IoResult<std::vector<std::uint8_t>>;
    if (texture.width() <= 0 || texture.height() <= 0) return Result::Failure("Cannot encode an empty image as PNG");
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    image.width = static_cast<png_uint_32>(texture.width());
    image.height = static_cast<png_uint_32>(texture.height());
    image.format = PNG_FORMAT_RGBA;
    png_alloc_size_t size = 0;
    if (png_image_write_to_memory(&image, nullptr, &size, 0, texture.pixels().data(), 0, nullptr) == 0) {
        return Result::Failure("PNG encoding failed: " + Reason(image));
    }
    std::vector<std::uint8_t> bytes(size);
    if (png_image_write_to_memory(&image, bytes.data(), &size, 0, texture.pixels().data(), 0, nullptr) == 0) {
        return Result::Failure("PNG encoding failed: " + Reason(image));
    }
    bytes.resize(size);
    return Result::Success(std::move(bytes));
}

IoStatus ReadPngFile(const std::string& path, Texture& texture) {
    const IoResult<std::vector<std::uint8_t>> bytes = ReadAllBytes(path);
    if (!bytes.Ok()) {
        texture.Resize(0, 0);
        return IoStatus::Failure(bytes.error);
    }
    IoStatus status = DecodePng(bytes.value, texture);
    if (!status.Ok()) status.error = path + ": " + status.error;
    return status;
}

IoStatus WritePngFile(const std::string& path, const Texture& texture) {
    const IoResult<std::vector<std::uint8_t>> bytes = EncodePng(texture);
    if (!bytes.Ok()) return IoStatus::Failure(path + ": " + bytes.error);
    return WriteAllBytes(path, bytes.value);
}

}  // namespace kivo
