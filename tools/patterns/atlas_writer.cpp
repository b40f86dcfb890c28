#include "tools/patterns/atlas_writer.h"

#include <algorithm>
#include <cmath>
#include <nlohmann/json.hpp>
#include <set>

namespace kivo {
namespace {

constexpr int kGap = 2;

}  // namespace

IoResult<AtlasFiles> PackSpriteAtlas(const std::string& imageFile, std::span<const AtlasSprite> sprites) {
    using Result = IoResult<AtlasFiles>;
    if (sprites.empty()) return Result::Failure(imageFile + ": an atlas needs a sprite");
    int cellWidth = 0;
    int cellHeight = 0;
    std::set<std::string> names;
    for (const AtlasSprite& sprite : sprites) {
        if (!names.insert(sprite.name).second)
            return Result::Failure(imageFile + ": two sprites are named " + sprite.name);
        cellWidth = std::max(cellWidth, sprite.image.width + 2 * kGap);
        cellHeight = std::max(cellHeight, sprite.image.height + 2 * kGap);
    }
    const int columns = static_cast<int>(std::ceil(std::sqrt(static_cast<double>(sprites.size()))));
    const int rows = (static_cast<int>(sprites.size()) + columns - 1) / columns;
    const int width = columns * cellWidth;
    const int height = rows * cellHeight;

    std::vector<Color32> pixels(static_cast<std::size_t>(width) * static_cast<std::size_t>(height),
                                Color32{0, 0, 0, 0});
    nlohmann::json entries = nlohmann::json::array();
    for (std::size_t i = 0; i < sprites.size(); ++i) {
        const RgbaImage& image = sprites[i].image;
        const int left = static_cast<int>(i) % columns * cellWidth + kGap;
        const int top = static_cast<int>(i) / columns * cellHeight + kGap;
        for (int y = 0; y < image.height; ++y) {
            std::copy_n(image.pixels.begin() + static_cast<std::ptrdiff_t>(y) * image.width, image.width,
                        pixels.begin() + static_cast<std::ptrdiff_t>(top + y) * width + left);
        }
        entries.push_back({{"name", sprites[i].name},
                           {"x", left},
                           {"y", top},
                           {"width", image.width},
                           {"height", image.height},
                           {"pivot", {0.5, 0.5}}});
    }
    IoResult<std::vector<std::uint8_t>> png = EncodePng(width, height, pixels);
    if (!png.Ok()) return Result::Failure(imageFile + ": " + png.error);
    const nlohmann::json index{{"image", imageFile}, {"sprites", entries}};
    return Result::Success({index.dump(1) + "\n", std::move(png.value)});
}

}  // namespace kivo
