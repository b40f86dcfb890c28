/*
 * Feeds ReadIslandAsset a JSON text built in memory and a callback that supplies the atlas image
 * as PNG bytes. One builder function makes a valid island, and the tests vary it by adding a pack,
 * swapping a pattern name or breaking the text. A good island is checked field by field, a refused
 * one by what its error message contains.
 */
#include "game/islands/island_asset.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/io/png.h"

namespace kivo {
namespace {

// Ignores the path it is asked for. The strip is three pixels wide to match the sprites at x 0, 1
// and 2 in IslandJson; a further sprite there needs a wider strip here.
Result<std::vector<std::uint8_t>> ThreePixels(const std::string&) {
    const std::vector<Color32> pixels(3, Color32{90, 170, 80, 255});
    return EncodePng(3, 1, pixels);
}

// Both arguments are pasted in as raw text. firstPattern lands inside a JSON string, so it must
// already be escaped; more lands after the first pack's closing brace, so it must start with a
// comma.
std::string IslandJson(const std::string& firstPattern, const std::string& more = "") {
    return R"({"island": "Traffic", "width": 2048, "height": 768, "atlas": {"image": "Traffic.png",
        "sprites": [{"name": "Island", "x": 0, "y": 0, "width": 1, "height": 1},
                    {"name": "Glow", "x": 1, "y": 0, "width": 1, "height": 1},
                    {"name": "Bead", "x": 2, "y": 0, "width": 1, "height": 1}]},
        "packs": [{"name": "Pack01", "x": -300, "y": 80, "size": 180, "glow": true, "beads": false,
                   "patterns": [{"spritePath": ")" +
           firstPattern + R"(", "unlocked": true, "useGreyScaleBuilder": false},
                                {"spritePath": "rund_01_01_2020_10_00_00", "unlocked": false, "useGreyScaleBuilder": true}]})" +
           more + "]}";
}

TEST(IslandAssetTest, AnIslandReadsItsPacksInOrderWithTheirInitialStates) {
    const Result<IslandAsset> island = ReadIslandAsset(
        "Islands/Traffic",
        IslandJson("firkant_01_01_2020_10_00_00", R"(, {"name": "Pack02", "x": 0, "y": -80, "size": 160,
            "glow": false, "beads": true, "patterns": [{"spritePath": "hjerte_01_01_2020_10_00_00",
            "unlocked": true, "useGreyScaleBuilder": false}]})"),
        ThreePixels);
    ASSERT_TRUE(island.Ok()) << island.error;
    ASSERT_EQ(island.value.packs.size(), 2u);
    const IslandPackData& first = island.value.packs[0];
    EXPECT_EQ(first.name, "Pack01");
    EXPECT_EQ(first.position, Vec2(-300.0f, 80.0f));
    EXPECT_TRUE(first.glow);
    EXPECT_FALSE(first.beads);
    ASSERT_EQ(first.patterns.size(), 2u);
    EXPECT_TRUE(first.patterns[0].unlocked);
    EXPECT_TRUE(first.patterns[1].useGreyScaleBuilder);
    EXPECT_EQ(island.value.packs[1].name, "Pack02");
    EXPECT_NE(island.value.atlas->GetSprite("Island"), nullptr);
}

// Pattern names become addresses and file names: anything that could reach another folder is
// refused with a message that names it.
TEST(IslandAssetTest, APatternNameThatIsNoPlainFileNameIsRefused) {
    // The four backslashes in the source are two in the JSON text, which stand for a single one in
    // the name: a\b.
    for (const char* name : {"../secret", "sub/firkant_01_01_2020_10_00_00", "a\\\\b", ".."}) {
        const Result<IslandAsset> island = ReadIslandAsset("Islands/Traffic", IslandJson(name), ThreePixels);
        ASSERT_FALSE(island.Ok()) << name;
        EXPECT_NE(island.error.find("not a plain file name"), std::string::npos) << island.error;
    }
}

TEST(IslandAssetTest, DamagedIslandsAreRefusedWithTheirName) {
    // With its opening brace turned into a bracket, the text starts as an array but ends as an
    // object. The other two cases are no JSON at all and valid JSON that has only the island's
    // name.
    std::string unclosedArray = IslandJson("firkant_01_01_2020_10_00_00");
    unclosedArray[0] = '[';
    for (const std::string& json : {std::string("not json"), std::string(R"({"island": "Traffic"})"), unclosedArray}) {
        const Result<IslandAsset> island = ReadIslandAsset("Islands/Traffic", json, ThreePixels);
        ASSERT_FALSE(island.Ok());
        // The JSON holds at most the bare "Traffic", so the full address in the message can only
        // come from the first argument.
        EXPECT_NE(island.error.find("Islands/Traffic"), std::string::npos) << island.error;
    }
}

}  // namespace
}  // namespace kivo
