// The built island assets against the pack lists they came from: every pack in island order with
// its patterns' initial states, standing within the island's picture.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "engine/io/files.h"
#include "game/islands/island_asset.h"
#include "tests/content/built_content.h"
#include "tools/patterns/pack_list.h"

namespace kivo {
namespace {

using test::kContentDir;
using test::kContentSourceDir;
using test::kIslands;

// Holds no state. The parameter is an island's name, which also names its built file and its
// source file.
class IslandAssetContentTest : public testing::TestWithParam<const char*> {};

TEST_P(IslandAssetContentTest, TheIslandCarriesItsPacksInOrderWithTheirInitialStates) {
    const std::string island = GetParam();
    const std::string file = kContentDir + "/islands/" + island + ".json";
    const auto text = ReadAllText(file);
    ASSERT_TRUE(text.Ok()) << text.error;
    // The index names its images relative to itself, so the callback reads them from the folder
    // the JSON file is in.
    const Result<IslandAsset> asset = ReadIslandAsset("Islands/" + island, text.value, [&](const std::string& image) {
        return ReadAllBytes(std::filesystem::path(file).parent_path().string() + "/" + image);
    });
    ASSERT_TRUE(asset.Ok()) << asset.error;
    EXPECT_EQ(asset.value.island, island);
    for (const char* sprite : {"Island", "Glow", "Bead"}) EXPECT_NE(asset.value.atlas->GetSprite(sprite), nullptr);

    const auto source = ReadAllText(kContentSourceDir + "/islands/" + island + ".packs");
    ASSERT_TRUE(source.Ok()) << source.error;
    const Result<PackList> list = ParsePackList(island, source.value);
    ASSERT_TRUE(list.Ok()) << list.error;
    // This must stop the test on a mismatch, because the loop uses one index for both lists and
    // would run past the end of a shorter built one. The pattern counts are asserted below for the
    // same reason.
    ASSERT_EQ(asset.value.packs.size(), list.value.packs.size());
    // Positions are measured from the picture's centre. A pack of size 40 at x = -100 reaches 100
    // + 20 = 120 units out, so half the width must be at least 120.
    const Vec2 half = asset.value.size * 0.5f;
    for (std::size_t i = 0; i < list.value.packs.size(); ++i) {
        const PackEntry& authored = list.value.packs[i];
        const IslandPackData& pack = asset.value.packs[i];
        EXPECT_EQ(pack.name, authored.name);
        EXPECT_LE(std::abs(pack.position.x) + pack.size * 0.5f, half.x) << pack.name;
        EXPECT_LE(std::abs(pack.position.y) + pack.size * 0.5f, half.y) << pack.name;
        ASSERT_EQ(pack.patterns.size(), authored.patterns.size()) << pack.name;
        for (std::size_t p = 0; p < authored.patterns.size(); ++p) {
            EXPECT_EQ(pack.patterns[p].spritePath, authored.patterns[p].name);
            // The expected state is worked out from the authored pack by StartsUnlocked, so a
            // change to that rule shows up here until the content is built again.
            EXPECT_EQ(pack.patterns[p].unlocked, StartsUnlocked(authored, p)) << authored.patterns[p].name;
            EXPECT_EQ(pack.patterns[p].useGreyScaleBuilder, authored.patterns[p].greyScale);
        }
    }
}

// The island's name becomes part of the test's name. GoogleTest accepts only letters, digits and
// underscores there, so names in kIslands must keep to those.
INSTANTIATE_TEST_SUITE_P(Islands, IslandAssetContentTest, testing::ValuesIn(kIslands),
                         [](const testing::TestParamInfo<const char*>& info) { return std::string(info.param); });

}  // namespace
}  // namespace kivo
