/*
 * Computes where an island's packs stand and describes the island as JSON. LayOutPacks comes
 * first, and IslandAssetJson reads its centres by pack index, so the layout must cover at least as
 * many packs as the list holds. The layout is in picture pixels with y down; the JSON has y up
 * from the centre.
 */
#include "tools/islands/island_layout.h"

#include <algorithm>

namespace kivo {
namespace {

constexpr float kMargin = 220.0f;
constexpr float kStep = 145.0f;  // between neighbouring packs, one up, one down
constexpr float kUpperRow = 300.0f;
constexpr float kLowerRow = 540.0f;
constexpr float kStandBelow = 95.0f;
constexpr int kMinimumWidth = 2048;

// A pack without a glow now and then shows that the glow is optional.
bool HasGlow(std::size_t index) { return index % 4 != 3; }

}  // namespace

IslandLayout LayOutPacks(std::size_t packCount) {
    IslandLayout layout;
    // The test also keeps packCount - 1 from wrapping round when there are no packs.
    const float span = packCount > 1 ? kStep * static_cast<float>(packCount - 1) : 0.0f;
    // Up to 12 packs fit the minimum width: 440 + 11 * 145 = 2035. With 13 the picture grows to
    // 2180, and the first pack stands exactly at the margin of 220.
    layout.width = std::max(kMinimumWidth, static_cast<int>(kMargin * 2.0f + span));
    const float left = (static_cast<float>(layout.width) - span) * 0.5f;
    for (std::size_t i = 0; i < packCount; ++i) {
        const Vec2 centre{left + kStep * static_cast<float>(i), i % 2 == 0 ? kUpperRow : kLowerRow};
        layout.packCentres.push_back(centre);
        layout.standCentres.push_back(centre + Vec2(0.0f, kStandBelow));
    }
    return layout;
}

nlohmann::json IslandAssetJson(const PackList& packs, const IslandLayout& layout, const std::string& atlasImage) {
    using Json = nlohmann::json;
    // The glow and the bead sit side by side in a strip below the picture, so the atlas image must
    // be at least 768 + 128 = 896 pixels high and be composed with these same rectangles.
    Json sprites = Json::array();
    sprites.push_back({{"name", "Island"}, {"x", 0}, {"y", 0}, {"width", layout.width}, {"height", IslandLayout::kHeight}});
    sprites.push_back({{"name", "Glow"}, {"x", 0}, {"y", IslandLayout::kHeight}, {"width", 128}, {"height", 128}});
    sprites.push_back({{"name", "Bead"}, {"x", 128}, {"y", IslandLayout::kHeight}, {"width", 32}, {"height", 32}});

    Json list = Json::array();
    for (std::size_t i = 0; i < packs.packs.size(); ++i) {
        const PackEntry& pack = packs.packs[i];
        Json patterns = Json::array();
        for (std::size_t p = 0; p < pack.patterns.size(); ++p) {
            patterns.push_back({{"spritePath", pack.patterns[p].name},
                                {"unlocked", StartsUnlocked(pack, p)},
                                {"useGreyScaleBuilder", pack.patterns[p].greyScale}});
        }
        const Vec2 centre = layout.packCentres[i];
        // In a picture 2048 wide, a pack at (1024, 300) gets x 0 and y 384 - 300 = 84; one in the
        // lower row gets y 384 - 540 = -156.
        list.push_back({{"name", pack.name},
                        {"x", centre.x - layout.width * 0.5f},
                        {"y", IslandLayout::kHeight * 0.5f - centre.y},
                        {"size", IslandLayout::kPackSize},
                        {"glow", HasGlow(i)},
                        {"beads", true},
                        {"patterns", std::move(patterns)}});
    }
    return Json{{"island", packs.island},
                {"width", layout.width},
                {"height", IslandLayout::kHeight},
                {"atlas", {{"image", atlasImage}, {"sprites", std::move(sprites)}}},
                {"packs", std::move(list)}};
}

}  // namespace kivo
