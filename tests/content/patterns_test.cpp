// The built patterns and atlases against the pack lists they came from: every pattern of every
// pack has its text and its preview, the first version's saves find their packs, and the
// grayscale rules the selection screen relies on hold.
#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "engine/assets/asset_catalog.h"
#include "engine/io/files.h"
#include "engine/render/sprite_atlas_decoder.h"
#include "game/builder/pattern_config.h"
#include "game/light/bead_materials.h"
#include "tools/patterns/bead_palette.h"
#include "tools/patterns/pack_list.h"

namespace kivo {
namespace {

const std::string kContentDir = KIVO_CONTENT_DIR;
const std::string kContentSourceDir = KIVO_CONTENT_SOURCE_DIR;
const char* const kIslands[] = {"Traffic", "Circus",      "Princess", "Christmas", "Underwater",
                                "Cloud",   "Fluorescent", "Pirate",   "Jungle"};

// The first-version saves name the first pattern of each pack, in pack order.
const std::map<std::string, std::vector<std::string>> kFirstVersionNames{
    {"Princess",
     {"firkant_09_16_2015_11_59_21",      "papegoeje_09_16_2015_12_08_54", "firkant_09_16_2015_12_02_08",
      "firkant_09_16_2015_12_04_32",      "rund_09_16_2015_11_48_54",      "prinsesse_09_16_2015_11_24_01",
      "hjerte_09_16_2015_11_56_58",       "papegoeje_09_16_2015_12_36_35", "stjerne_09_16_2015_10_46_23",
      "prinsesse_09_16_2015_11_29_03",    "hjerte_09_16_2015_11_54_46",    "stor_firkant_09_16_2015_11_00_49",
      "rund_09_16_2015_11_52_53",         "pony_09_16_2015_11_46_50",      "pony_09_16_2015_11_43_59",
      "stor_firkant_09_16_2015_10_53_00", "drage_09_16_2015_12_40_36",     "sommerfugl_09_16_2015_11_41_48",
      "sommerfugl_09_16_2015_11_36_01",   "prinsesse_09_16_2015_11_17_18"}},
    {"Circus",
     {"sekskant_09_16_2015_13_13_50", "sekskant_09_16_2015_13_03_12", "pony_09_28_2015_12_29_14",
      "stjerne_09_16_2015_13_20_41", "stor_firkant_09_16_2015_13_52_47", "firkant_09_16_2015_12_55_40",
      "stor_firkant_09_16_2015_13_41_01", "rund_09_16_2015_12_57_54", "delfin_09_16_2015_13_08_28",
      "stor_firkant_09_16_2015_13_46_46", "stor_firkant_09_16_2015_13_35_11", "stor_firkant_09_16_2015_12_47_21",
      "sekskant_09_16_2015_13_11_22", "firkant_09_16_2015_13_18_34", "firkant_09_16_2015_13_16_21",
      "prinsesse_09_16_2015_13_29_19", "prinsesse_09_16_2015_12_52_13", "stor_firkant_09_16_2015_13_25_19",
      "stjerne_09_16_2015_13_00_30"}},
    {"Pirate",
     {"drage_09_16_2015_15_07_57",        "sekskant_09_16_2015_14_51_00",     "sekskant_09_16_2015_15_13_27",
      "stor_firkant_09_16_2015_14_12_26", "firkant_09_16_2015_15_03_02",      "firkant_09_16_2015_15_00_54",
      "stor_firkant_09_16_2015_14_07_54", "sommerfugl_09_16_2015_14_36_35",   "papegoeje_09_16_2015_14_53_06",
      "firkant_09_16_2015_14_38_33",      "sekskant_09_16_2015_15_11_49",     "stor_firkant_09_16_2015_14_16_47",
      "firkant_09_16_2015_14_41_09",      "stor_firkant_09_16_2015_13_58_41", "prinsesse_09_16_2015_14_58_27",
      "stor_firkant_09_16_2015_14_23_04", "drage_09_16_2015_14_33_21",        "delfin_09_16_2015_15_05_12",
      "firkant_09_16_2015_14_43_47",      "firkant_09_16_2015_15_10_18",      "stor_firkant_09_16_2015_14_29_00"}},
};

PackList ReadPacks(const std::string& island) {
    const auto text = ReadAllText(kContentSourceDir + "/islands/" + island + ".packs");
    EXPECT_TRUE(text.Ok()) << text.error;
    auto list = ParsePackList(island, text.value);
    EXPECT_TRUE(list.Ok()) << list.error;
    return list.value;
}

std::shared_ptr<SpriteAtlas> ReadAtlas(const AssetCatalog& catalog, const std::string& tag) {
    const CatalogEntry* entry = catalog.Find("Atlasses/" + tag);
    if (entry == nullptr || entry->kind != "atlas") return nullptr;
    const std::string index = catalog.PathOf(*entry);
    const auto text = ReadAllText(index);
    if (!text.Ok()) return nullptr;
    const std::string folder = std::filesystem::path(index).parent_path().string();
    const auto atlas = DecodeSpriteAtlas(tag, text.value,
                                         [&](const std::string& image) { return ReadAllBytes(folder + "/" + image); });
    EXPECT_TRUE(atlas.Ok()) << atlas.error;
    return atlas.value;
}

class IslandPatternsTest : public testing::TestWithParam<const char*> {
protected:
    static void SetUpTestSuite() { ASSERT_TRUE(catalog_.LoadFile(kContentDir + "/catalog.json").Ok()); }
    static AssetCatalog catalog_;
};

AssetCatalog IslandPatternsTest::catalog_;

TEST_P(IslandPatternsTest, EveryPatternHasItsTextAndItsPreview) {
    const std::string island = GetParam();
    const PackList list = ReadPacks(island);
    const auto atlas = ReadAtlas(catalog_, island + "Patterns");
    ASSERT_NE(atlas, nullptr) << island;
    const auto glows = ReadAtlas(catalog_, "FluorescentBackground");
    ASSERT_NE(glows, nullptr);
    for (const PackEntry& pack : list.packs) {
        for (const PatternRecipe& pattern : pack.patterns) {
            const CatalogEntry* entry = catalog_.Find("Patterns/" + pattern.name);
            ASSERT_NE(entry, nullptr) << pattern.name;
            EXPECT_EQ(entry->kind, "text");
            const auto text = ReadAllText(catalog_.PathOf(*entry));
            ASSERT_TRUE(text.Ok()) << text.error;
            std::string error;
            const auto config = ReadPatternConfig(pattern.name, text.value, error);
            ASSERT_TRUE(config) << error;
            EXPECT_EQ(config->pegBoardFile, PatternBoard(pattern.name).value_or("") + ".svg");
            EXPECT_NE(atlas->GetSprite(pattern.name), nullptr) << pattern.name;
            // Only the fluorescent island loads the glow atlas, so only its patterns glow.
            EXPECT_EQ(glows->GetSprite(pattern.name + "_glow") != nullptr, island == "Fluorescent") << pattern.name;
        }
    }
}

TEST_P(IslandPatternsTest, APackCanAlwaysBeOpenedOnAPattern) {
    const PackList list = ReadPacks(GetParam());
    bool greyThroughout = false;
    for (const PackEntry& pack : list.packs) {
        ASSERT_EQ(pack.patterns.size(), kPatternsPerPack) << pack.name;
        EXPECT_TRUE(pack.patterns.back().greyScale)
            << pack.name << ": a finished pack keeps its grey pattern as a focus";
        bool allGrey = true;
        for (const PatternRecipe& pattern : pack.patterns) allGrey = allGrey && pattern.greyScale;
        greyThroughout = greyThroughout || allGrey;
    }
    EXPECT_TRUE(greyThroughout) << GetParam() << " has a pack to colour freely";
}

INSTANTIATE_TEST_SUITE_P(Islands, IslandPatternsTest, testing::ValuesIn(kIslands),
                         [](const testing::TestParamInfo<const char*>& info) { return std::string(info.param); });

TEST(FirstVersionPacksTest, TheFirstVersionsSavesNameTheFirstPatternOfEachPack) {
    for (const auto& [island, names] : kFirstVersionNames) {
        const PackList list = ReadPacks(island);
        ASSERT_EQ(list.packs.size(), names.size()) << island;
        for (std::size_t i = 0; i < names.size(); ++i) {
            EXPECT_EQ(list.packs[i].patterns.front().name, names[i]) << island << " pack " << i + 1;
        }
    }
    for (const char* island : kIslands) {
        if (!kFirstVersionNames.contains(island)) {
            EXPECT_GE(ReadPacks(island).packs.size(), 8u) << island;
        }
    }
}

TEST(FirstVersionPacksTest, APortedSaveShowsOnPiratePacksTwoFiveAndTwelve) {
    // Ported saves complete the first pattern and unlock the second, which only shows on a pack
    // whose second pattern starts locked.
    const PackList pirate = ReadPacks("Pirate");
    for (const std::size_t pack : {1u, 4u, 11u}) {
        EXPECT_FALSE(pirate.packs[pack].patterns[0].greyScale) << pack + 1;
        EXPECT_FALSE(StartsUnlocked(pirate.packs[pack], 1)) << pack + 1;
    }
}

TEST(FirstVersionPacksTest, TheTurnedDolphinIsInAGreyPack) {
    // The piece writer turns this one pattern by its name when it is built in grey from an island.
    const PackList circus = ReadPacks("Circus");
    const PackEntry& pack = circus.packs[8];
    ASSERT_EQ(pack.patterns[0].name, "delfin_09_16_2015_13_08_28");
    for (const PatternRecipe& pattern : pack.patterns) EXPECT_TRUE(pattern.greyScale) << pattern.name;
}

TEST(PatternPaletteTest, TheFluorescentColoursAreTheOnesTheGameLetsGlow) {
    const auto text = ReadAllText(kContentSourceDir + "/motifs/palette.colors");
    ASSERT_TRUE(text.Ok()) << text.error;
    const auto palette = BeadPalette::Parse(text.value);
    ASSERT_TRUE(palette.Ok()) << palette.error;
    std::vector<Color32> fluorescent;
    for (int i = 0; i < palette.value.size(); ++i) {
        if (palette.value[i].fluorescent) fluorescent.push_back(palette.value[i].color);
    }
    std::vector<Color32> glowing;
    for (const FluorescentBeadColour& colour : kFluorescentBeadColours) glowing.push_back(colour.color);
    EXPECT_EQ(fluorescent, glowing);
}

}  // namespace
}  // namespace kivo
