// The built patterns and atlases against the pack lists they came from: every pattern of every
// pack has its text and its preview, the first version's saves find their packs, and the
// grayscale rules the selection screen relies on hold.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/assets/asset_catalog.h"
#include "engine/io/files.h"
#include "engine/render/sprite_atlas_decoder.h"
#include "engine/store/preferences.h"
#include "game/builder/pattern_config.h"
#include "game/islands/version1_port.h"
#include "game/light/bead_materials.h"
#include "tests/content/built_content.h"
#include "tests/engine/io/temporary_folder.h"
#include "tools/patterns/bead_palette.h"
#include "tools/patterns/pack_list.h"

namespace kivo {
namespace {

using test::kContentDir;
using test::kContentSourceDir;
using test::kIslands;

// The first pattern of each pack as the game's first-version test saves name them, in pack order.
std::vector<std::string> FirstVersionNames(std::string_view island) {
    std::vector<std::string> names;
    const std::string save = Version1TestSave(island);
    // Entries are separated by '*', and the name is the part before '@'. "a@1*b@2" gives "a" from
    // 0 to 1, then start moves to 4 and gives "b". For the last entry find returns npos, which min
    // turns into the save's length, so the loop ends; a trailing '*' adds no empty name. Each
    // entry needs its own '@', or its name runs on into the next entry.
    for (std::size_t start = 0; start < save.size();) {
        const std::size_t end = std::min(save.find('*', start), save.size());
        names.push_back(save.substr(start, save.find('@', start) - start));
        start = end + 1;
    }
    return names;
}

// Uses EXPECT because GoogleTest's ASSERT macros return without a value and so cannot stand in a
// function that returns one. After a failure the test is marked as failed but goes on with
// whatever list the result holds.
PackList ReadPacks(const std::string& island) {
    const auto text = ReadAllText(kContentSourceDir + "/islands/" + island + ".packs");
    EXPECT_TRUE(text.Ok()) << text.error;
    auto list = ParsePackList(island, text.value);
    EXPECT_TRUE(list.Ok()) << list.error;
    return list.value;
}

// Gives null when the catalog has no such entry, when the entry is not an atlas or when its index
// cannot be read, so callers must check before use. A decoding error is also recorded as a test
// failure here, with its message.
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
    // GoogleTest runs this once before the suite's first test, so the catalog is loaded a single
    // time and shared by the tests of all islands, which only read it.
    static void SetUpTestSuite() { ASSERT_TRUE(catalog_.LoadFile(kContentDir + "/catalog.json").Ok()); }
    static AssetCatalog catalog_;
};

AssetCatalog IslandPatternsTest::catalog_;

// Follows each authored pattern by its name through the built content: the text asset
// "Patterns/<name>", the sprite in the island's own atlas and the "<name>_glow" sprite in the
// shared glow atlas.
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
            const auto config = ReadPatternConfig(pattern.name, text.value);
            ASSERT_TRUE(config.Ok()) << config.error;
            // The board is derived from the pattern's name alone. If PatternBoard has no answer
            // for a name, the expected file is just ".svg".
            EXPECT_EQ(config.value.pegBoardFile, PatternBoard(pattern.name).value_or("") + ".svg");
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
        // The count is asserted before back() is called on the list, and it ends the test at the
        // first pack that has the wrong number of patterns.
        ASSERT_EQ(pack.patterns.size(), kPatternsPerPack) << pack.name;
        EXPECT_TRUE(pack.patterns.back().greyScale)
            << pack.name << ": a finished pack keeps its grey pattern as a focus";
        // Starts true, and one coloured pattern turns it false for the rest of the pack.
        // greyThroughout works the other way round: a single pack that is grey from end to end
        // sets it for the island.
        bool allGrey = true;
        for (const PatternRecipe& pattern : pack.patterns) allGrey = allGrey && pattern.greyScale;
        greyThroughout = greyThroughout || allGrey;
    }
    EXPECT_TRUE(greyThroughout) << GetParam() << " has a pack to colour freely";
}

INSTANTIATE_TEST_SUITE_P(Islands, IslandPatternsTest, testing::ValuesIn(kIslands),
                         [](const testing::TestParamInfo<const char*>& info) { return std::string(info.param); });

// Ties the order of the pack lists to the old saves: pack i of an island must begin with the
// pattern that entry i of its save names. Moving a pack, or changing its first pattern, in a
// .packs file breaks this.
TEST(FirstVersionPacksTest, TheFirstVersionsSavesNameTheFirstPatternOfEachPack) {
    for (const std::string_view island : kVersion1Islands) {
        const std::vector<std::string> names = FirstVersionNames(island);
        const PackList list = ReadPacks(std::string(island));
        // Asserted because the loop below takes its range from names and indexes list.packs with
        // it.
        ASSERT_EQ(list.packs.size(), names.size()) << island;
        for (std::size_t i = 0; i < names.size(); ++i) {
            EXPECT_EQ(list.packs[i].patterns.front().name, names[i]) << island << " pack " << i + 1;
        }
    }
    for (const char* island : kIslands) {
        // Islands without first-version saves have no names to compare with, so only their number
        // of packs is checked. The string_view makes the search compare characters, where two
        // plain pointers would compare addresses.
        if (std::ranges::find(kVersion1Islands, std::string_view(island)) == kVersion1Islands.end()) {
            EXPECT_GE(ReadPacks(island).packs.size(), 8u) << island;
        }
    }
}

TEST(FirstVersionPacksTest, TheTestSavesPortOntoPiratePacksTwoFiveAndTwelveOnly) {
    TemporaryFolder data;
    // The save has to be stored before the port runs, since the port is handed only the island's
    // name and the pack states. The store is opened in a temporary folder, which keeps this save
    // apart from other data.
    Preferences::OpenInstance(data.path()).SetString("Pirate", Version1TestSave("Pirate"));
    // The packs' states as they register on a first visit, from the pack list.
    std::vector<std::shared_ptr<ContentContainerState>> packs;
    for (const PackEntry& pack : ReadPacks("Pirate").packs) {
        auto& state = packs.emplace_back(std::make_shared<ContentContainerState>());
        // The list of pattern states is optional and has no value until emplace creates an empty
        // one. The reference to state points into packs and may dangle once the next pack is
        // added, so it is used within this round only.
        auto& patterns = state->selectablePatternStates.emplace();
        for (std::size_t i = 0; i < pack.patterns.size(); ++i) {
            auto& pattern = patterns.emplace_back(std::make_shared<SelectablePatternState>());
            pattern->spritePath = pack.patterns[i].name;
            pattern->unlocked = StartsUnlocked(pack, i);
        }
    }
    std::vector<bool> secondLockedBefore;
    // Taken before the port, because the port receives these same shared state objects and can
    // change them in place. Index 1 is the second pattern of a pack.
    for (const auto& pack : packs) secondLockedBefore.push_back(!(*pack->selectablePatternStates)[1]->unlocked);
    // The result holds indices from zero, so 1, 4 and 11 are the second, fifth and twelfth packs.
    // The comparison also fixes their order and rules out further packs.
    EXPECT_EQ(PortIslandVersion1Saves("Pirate", packs), (std::vector<std::size_t>{1, 4, 11}));
    // A port shows only where the second pattern was locked before.
    for (const std::size_t pack : {1u, 4u, 11u}) EXPECT_TRUE(secondLockedBefore[pack]) << "pack " << pack + 1;
}

TEST(FirstVersionPacksTest, TheTurnedDolphinIsInAGreyPack) {
    // The piece writer turns this one pattern by its name when it is built in grey from an island.
    const PackList circus = ReadPacks("Circus");
    // Index 8 is the ninth pack of the island, so this test depends on the order of the packs in
    // the file.
    const PackEntry& pack = circus.packs[8];
    // Pins the exact name and place first. If the packs are reordered, the test stops here and
    // does not go on to check the grey flags of some other pack.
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
    // Comparing the vectors checks length, values and order, so the palette file must list its
    // fluorescent colours in the same order as kFluorescentBeadColours. The same colours in
    // another order fail.
    EXPECT_EQ(fluorescent, glowing);
}

}  // namespace
}  // namespace kivo
