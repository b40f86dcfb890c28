/*
 * Packs named images into one texture and writes the JSON index that tells where each one lies.
 * PackSpriteAtlas checks the names, has PlaceOnShelves choose the corners, then copies the pixels
 * and encodes the PNG. Placement goes by height, but the places are stored under the sprites' own
 * indices, so the copying loop pairs image and place by index and the index lists the sprites in
 * the caller's order.
 */
#include "tools/patterns/atlas_writer.h"

#include <algorithm>
#include <cmath>
#include <numeric>
#include <nlohmann/json.hpp>
#include <set>

namespace kivo {
namespace {

// Transparent pixels on each side of a sprite: two neighbours are 4 apart, and a sprite lies at
// least 2 from the texture's border.
constexpr int kGap = 2;

struct Placement {
    int left = 0;
    int top = 0;
};

struct Layout {
    int width = 0;
    int height = 0;
    std::vector<Placement> places;  // in the order of the sprites
};

// Shelves: the tallest sprites first, left to right in rows about as wide as the atlas is tall,
// so that sprites of many sizes (icons, strips, a backdrop) share one texture without waste and
// sprites of one size come out as a near-square grid.
Layout PlaceOnShelves(std::span<const AtlasSprite> sprites) {
    // Indices are sorted instead of the sprites, which the caller owns. The stable sort keeps
    // sprites of equal height in the caller's order.
    std::vector<std::size_t> order(sprites.size());
    std::iota(order.begin(), order.end(), std::size_t{0});
    std::stable_sort(order.begin(), order.end(), [&sprites](std::size_t a, std::size_t b) {
        return sprites[a].image.height > sprites[b].image.height;
    });
    double area = 0.0;
    int widest = 0;
    for (const AtlasSprite& sprite : sprites) {
        area += static_cast<double>(sprite.image.width + 2 * kGap) * (sprite.image.height + 2 * kGap);
        widest = std::max(widest, sprite.image.width + 2 * kGap);
    }
    Layout layout;
    // At least as wide as the widest cell, so that any sprite fits on an empty shelf. Four sprites
    // of 128 by 128 have cells of 132 and an area of 69696, whose root 264 gives two shelves of
    // two.
    layout.width = std::max(widest, static_cast<int>(std::ceil(std::sqrt(area))));
    layout.places.resize(sprites.size());
    int x = 0;
    int shelfTop = 0;
    int shelfHeight = 0;
    int usedWidth = 0;
    for (const std::size_t index : order) {
        const int cellWidth = sprites[index].image.width + 2 * kGap;
        // The full shelf is closed and the next starts below its tallest cell. The first sprite on
        // a shelf sets its height, since those after it are no taller.
        if (x + cellWidth > layout.width) {
            shelfTop += shelfHeight;
            x = 0;
            shelfHeight = 0;
        }
        layout.places[index] = {x + kGap, shelfTop + kGap};
        x += cellWidth;
        usedWidth = std::max(usedWidth, x);
        shelfHeight = std::max(shelfHeight, sprites[index].image.height + 2 * kGap);
    }
    // Trims the columns that no shelf reached. Three sprites of 10 by 10 have cells of 14 and a
    // target width of 25, so each gets its own shelf and the texture ends up 14 by 42.
    layout.width = usedWidth;
    layout.height = shelfTop + shelfHeight;
    return layout;
}

}  // namespace

Result<AtlasFiles> PackSpriteAtlas(const std::string& imageFile, std::span<const AtlasSprite> sprites) {
    using Outcome = Result<AtlasFiles>;
    if (sprites.empty()) return Outcome::Failure(imageFile + ": an atlas needs a sprite");
    std::set<std::string> names;
    for (const AtlasSprite& sprite : sprites) {
        if (!names.insert(sprite.name).second)
            return Outcome::Failure(imageFile + ": two sprites are named " + sprite.name);
    }
    const Layout layout = PlaceOnShelves(sprites);
    // Starting fully clear is what makes the gaps transparent; the loop below writes just the
    // sprites' own pixels.
    std::vector<Color32> pixels(static_cast<std::size_t>(layout.width) * static_cast<std::size_t>(layout.height),
                                Color32{0, 0, 0, 0});
    nlohmann::json entries = nlohmann::json::array();
    for (std::size_t i = 0; i < sprites.size(); ++i) {
        const RgbaImage& image = sprites[i].image;
        const Placement place = layout.places[i];
        for (int y = 0; y < image.height; ++y) {
            std::copy_n(image.pixels.begin() + static_cast<std::ptrdiff_t>(y) * image.width, image.width,
                        pixels.begin() + static_cast<std::ptrdiff_t>(place.top + y) * layout.width + place.left);
        }
        // The rectangle leaves out the gap, and the pivot is a fraction of the sprite's size, not
        // a pixel position.
        entries.push_back({{"name", sprites[i].name},
                           {"x", place.left},
                           {"y", place.top},
                           {"width", image.width},
                           {"height", image.height},
                           {"pivot", {0.5, 0.5}}});
    }
    Result<std::vector<std::uint8_t>> png = EncodePng(layout.width, layout.height, pixels);
    if (!png.Ok()) return Outcome::Failure(imageFile + ": " + png.error);
    const nlohmann::json index{{"image", imageFile}, {"sprites", entries}};
    return Outcome::Success({index.dump(1) + "\n", std::move(png.value)});
}

}  // namespace kivo
