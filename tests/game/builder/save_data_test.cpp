/*
 * Checks a saved board's JSON form in both directions. The writer is held to exact text, the
 * reader to the lists it yields or the error it reports. Round trips join the two and compare the
 * result with the starting data, once with floats that are hard to print and once under a locale
 * with a decimal comma. Reading returns a result whose error is checked before the value is used.
 */
#include "game/builder/save_data.h"

#include <bit>
#include <limits>

#include <gtest/gtest.h>

#include "tests/game/builder/decimal_comma_locale.h"

namespace kivo {
namespace {

TEST(SaveDataToJson, WritesPositionsIndicesAndColours) {
    const SaveData data{{{1.25f, 3.0f}, {1.5f, 3.0f}}, {0, 4}, {{255, 0, 0, 255}, {1, 2, 3, 4}}};
    EXPECT_EQ(SaveDataToJson(data),
              "{\"pos\":[{\"x\":1.25,\"y\":3.0},{\"x\":1.5,\"y\":3.0}],\"color\":[0,4],"
              "\"rgba\":[[255,0,0,255],[1,2,3,4]]}");
    EXPECT_EQ(SaveDataToJson({}), "{\"pos\":[],\"color\":[],\"rgba\":[]}");
}

TEST(SaveDataToJson, FloatsReadBackBitForBit) {
    SaveData data;
    // Edge values of float: 1e-45f becomes the smallest subnormal, 1.17549435e-38f is the smallest
    // normal value and 3.40282347e38f the largest finite one. 16777217 has no float of its own and
    // is already 16777216 here. nextafter gives 1 + 2^-23, which comes back as 1 if too few digits
    // are written.
    const float values[] = {0.1f, 1.05f, -0.35f, 1e-45f, 1.17549435e-38f, 3.40282347e38f, -0.0f, 16777217.0f,
                            0.3333333f, 123456.789f, std::nextafter(1.0f, 2.0f), 7.0e-10f};
    for (const float x : values) {
        data.pos.push_back({x, -x});
        data.color.push_back(-1);
        data.rgba.push_back({});
    }
    const auto back = SaveDataFromJson(SaveDataToJson(data));
    ASSERT_TRUE(back.Ok()) << back.error;
    // Stops the test on a size mismatch, since the loop indexes both lists.
    ASSERT_EQ(back.value.pos.size(), data.pos.size());
    // Compares bits because == holds -0.0 and 0.0 equal, so the whole-value check below would miss
    // a lost sign.
    for (std::size_t i = 0; i < data.pos.size(); ++i) {
        EXPECT_EQ(std::bit_cast<std::uint32_t>(back.value.pos[i].x), std::bit_cast<std::uint32_t>(data.pos[i].x)) << i;
        EXPECT_EQ(std::bit_cast<std::uint32_t>(back.value.pos[i].y), std::bit_cast<std::uint32_t>(data.pos[i].y)) << i;
    }
    EXPECT_EQ(back.value, data);
}

TEST(SaveDataFromJson, ReadsTheOriginalFormWithoutColoursAndIgnoresUnknownMembers) {
    const auto data = SaveDataFromJson(
        "{\"pos\":[{\"x\":1.25,\"y\":3.0,\"z\":9},{\"y\":3}],\"color\":[0,-1],\"version\":2}");
    ASSERT_TRUE(data.Ok()) << data.error;
    // The second position has no x and reads as 0, and its 3 without a fraction is accepted as a
    // float.
    EXPECT_EQ(data.value.pos, (std::vector<Vec2>{{1.25f, 3.0f}, {0.0f, 3.0f}}));
    EXPECT_EQ(data.value.color, (std::vector<std::int32_t>{0, -1}));
    EXPECT_TRUE(data.value.rgba.empty());
    EXPECT_EQ(SaveDataFromJson("{}").value, SaveData{});
}

// Restoring takes the beads the lists have in common.
TEST(SaveDataFromJson, ReadsListsOfDifferentLengthsAsTheyAre) {
    const auto data = SaveDataFromJson("{\"pos\":[{\"x\":1},{\"x\":2}],\"color\":[3],\"rgba\":[[1,2,3,4],[5,6,7,8],[9,9,9,9]]}");
    ASSERT_TRUE(data.Ok()) << data.error;
    EXPECT_EQ(data.value.pos.size(), 2u);
    EXPECT_EQ(data.value.color, std::vector<std::int32_t>{3});
    EXPECT_EQ(data.value.rgba.size(), 3u);
}

TEST(SaveDataFromJson, ReportsTextThatIsNotASnapshot) {
    // Pairs a text with a fragment its error must contain. The limits are probed one step outside:
    // 2147483648 is one above the largest 32-bit integer and 256 one above a channel's 255. 1e39
    // lies beyond the float range, about 3.4e38, and is refused by the parser itself.
    const std::pair<const char*, const char*> cases[] = {
        {"", "The snapshot is not valid JSON: "},
        {"{\"pos\":[", "The snapshot is not valid JSON: "},
        {"[1,2]", "The snapshot has the wrong shape: the snapshot is not a JSON object"},
        {"{\"pos\":{}}", "pos is not a list"},
        {"{\"pos\":[1],\"color\":[0]}", "pos[0] is not an object with x and y"},
        {"{\"pos\":[{\"x\":\"1\"}],\"color\":[0]}", "pos[0].x is not a number in the float range"},
        {"{\"pos\":[{\"x\":1e39}],\"color\":[0]}", "number overflow parsing '1e39'"},
        {"{\"pos\":[{}],\"color\":[1.5]}", "color[0] is not a whole number from -2147483648 to 2147483647"},
        {"{\"pos\":[{}],\"color\":[2147483648]}", "color[0] is not a whole number"},
        {"{\"pos\":[{}],\"color\":[0],\"rgba\":[[1,2,3]]}", "rgba[0] is not a list of four channels"},
        {"{\"pos\":[{}],\"color\":[0],\"rgba\":[[1,2,3,256]]}", "rgba[0] is not a whole number from 0 to 255"},
    };
    for (const auto& [text, message] : cases) {
        const Result<SaveData> data = SaveDataFromJson(text);
        EXPECT_FALSE(data.Ok()) << text;
        EXPECT_NE(data.error.find(message), std::string::npos) << text << " gave: " << data.error;
    }
}

TEST(SaveDataJson, IsTheSameUnderADecimalCommaLocale) {
    DecimalCommaLocale german;
    // Without the locale installed the test would pass without proving anything, so it fails here
    // instead.
    ASSERT_TRUE(german.Active()) << "de_DE.UTF-8 is missing: run scripts/setup.sh";
    const SaveData data{{{1.25f, 0.1f}}, {3}, {{1, 2, 3, 4}}};
    const std::string json = SaveDataToJson(data);
    EXPECT_EQ(json, "{\"pos\":[{\"x\":1.25,\"y\":0.1}],\"color\":[3],\"rgba\":[[1,2,3,4]]}");
    const Result<SaveData> back = SaveDataFromJson(json);
    EXPECT_TRUE(back.Ok()) << back.error;
    EXPECT_EQ(back.value, data);
}

}  // namespace
}  // namespace kivo
