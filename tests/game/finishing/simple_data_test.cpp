/*
 * Checks the small records that hold a piece's points and colours, and the map that collects beads
 * under text keys.
 */
#include "game/finishing/simple_data.h"

#include <gtest/gtest.h>

namespace kivo {
namespace {

TEST(SimpleDataTest, RecordsCarryPointsAndColoursBothWays) {
    SerializableVector3 v;
    v.Fill(Vec3{1.05f, -0.35f, 2.0f});
    EXPECT_EQ(v, (SerializableVector3{1.05f, -0.35f, 2.0f}));
    EXPECT_EQ(v.V3(), (Vec3{1.05f, -0.35f, 2.0f}));
    // V3 and C32 are overloaded: with an argument they store the value, without one they return
    // it.
    v.V3(Vec3{0.0f, 1.0f, -1.0f});
    EXPECT_EQ(v.V3(), (Vec3{0.0f, 1.0f, -1.0f}));

    SerializableColor32 c;
    c.Fill(Color32{200, 100, 40, 255});
    EXPECT_EQ(c, (SerializableColor32{200, 100, 40, 255}));
    EXPECT_EQ(c.C32(), (Color32{200, 100, 40, 255}));
    c.C32(Color32{1, 2, 3, 4});
    EXPECT_EQ(c.C32(), (Color32{1, 2, 3, 4}));
    EXPECT_EQ(SerializableColor32{}.C32(), (Color32{0, 0, 0, 0})) << "a default record is all zero, as in the file";
}

TEST(SimpleDataTest, AppendKeepsKeysInOrderOfFirstUse) {
    FluorescentCombinedData data;
    // The map does not exist until the first Append creates it.
    EXPECT_FALSE(data.combinedData);
    const auto bead = [](float x) { return SerializableVector3Color32{{x, 0.0f, 0.0f}, {}}; };
    data.Append("dark", bead(1));
    data.Append("glow", bead(2));
    // The second "dark" joins the existing entry behind bead 1, so the map ends with two keys,
    // "dark" holding beads 1 and 3 and "glow" holding bead 2.
    data.Append("dark", bead(3));
    ASSERT_TRUE(data.combinedData);
    ASSERT_EQ(data.combinedData->size(), 2u);
    EXPECT_EQ((*data.combinedData)[0].first, "dark");
    EXPECT_EQ((*data.combinedData)[0].second, (std::vector{bead(1), bead(3)}));
    EXPECT_EQ((*data.combinedData)[1].first, "glow");
    EXPECT_EQ((*data.combinedData)[1].second, (std::vector{bead(2)}));
}

}  // namespace
}  // namespace kivo
