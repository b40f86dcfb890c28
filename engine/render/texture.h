/*
 * Holds an image in memory as one row-by-row pixel array, with a counter that tells the back-end
 * when to upload it again. Writing pixels does not move the counter, so call MarkChanged after a
 * group of edits; Resize does so itself.
 */
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/object.h"
#include "engine/math/color.h"

namespace kivo {

// An RGBA8 image, rows from the top. The GL back-end uploads it on first use
// and again after `version` changes.
class Texture : public Object {
public:
    Texture() = default;
    Texture(int width, int height) : width_(width), height_(height), pixels_(static_cast<std::size_t>(width) * height) {}

    std::string name;

    int width() const { return width_; }
    int height() const { return height_; }
    // Code that replaces the whole vector must keep its length at width times height.
    std::vector<Color32>& pixels() { return pixels_; }
    const std::vector<Color32>& pixels() const { return pixels_; }
    // Coordinates are not checked. In a texture 4 wide, x 1 and y 2 give index 9.
    Color32 GetPixel(int x, int y) const { return pixels_[static_cast<std::size_t>(y) * width_ + x]; }
    void SetPixel(int x, int y, Color32 color) { pixels_[static_cast<std::size_t>(y) * width_ + x] = color; }
    // Discards the old picture, even when the size stays the same.
    void Resize(int width, int height) {
        width_ = width;
        height_ = height;
        pixels_.assign(static_cast<std::size_t>(width) * height, Color32{});
        MarkChanged();
    }
    void MarkChanged() { ++version_; }
    std::uint64_t version() const { return version_; }

private:
    int width_ = 0;
    int height_ = 0;
    std::vector<Color32> pixels_;
    std::uint64_t version_ = 0;
};

}  // namespace kivo
