/*
 * Checks the text key that stands for a board position, in both directions and independent of the
 * language of the system.
 */
#include "game/builder/position_key.h"

#include <gtest/gtest.h>

#include "tests/game/builder/decimal_comma_locale.h"

namespace kivo {
namespace {

TEST(PositionKey, JoinsBothCoordinatesWithAComma) {
    EXPECT_EQ(PositionKey(1.05f, -0.35f), "1.05,-0.35");
    EXPECT_EQ(PositionKey(2.0f, 0.5f), "2,0.5");
    // Very small values take exponent form, so the parser has to accept that too.
    EXPECT_EQ(PositionKey(0.00005f, 1.0f), "5E-05,1");
    EXPECT_EQ(PositionKey(12.5f * 0.1f, 30.0f * 0.1f), "1.25,3");
    // Both zeros share one key, as they are the same position.
    EXPECT_EQ(PositionKey(-0.0f, 0.0f), "0,0");
}

TEST(ParsePositionKey, ReadsBothHalvesBack) {
    EXPECT_EQ(ParsePositionKey("1.05,-0.35"), Vec2(1.05f, -0.35f));
    EXPECT_EQ(ParsePositionKey("5E-05,1"), Vec2(0.00005f, 1.0f));
    EXPECT_EQ(ParsePositionKey(" 2 , 0.5 "), Vec2(2.0f, 0.5f));
    const Vec2 position{0.125f, -271.8282f};
    // The text must carry enough digits to give back exactly the same float.
    EXPECT_EQ(ParsePositionKey(PositionKey(position.x, position.y)), position);
}

TEST(ParsePositionKey, RefusesKeysThatAreNotTwoNumbers) {
    // The whole text has to be used up, so a third number or a trailing star is refused rather
    // than ignored.
    for (const char* key : {"", ",", "1.05", "1.05;-0.35", "1,2,3", "a,1", "1,", ",1", "1.05,-0.35*"}) {
        EXPECT_FALSE(ParsePositionKey(key)) << '"' << key << '"';
    }
}

TEST(PositionKey, IsTheSameUnderADecimalCommaLocale) {
    DecimalCommaLocale german;
    ASSERT_TRUE(german.Active()) << "de_DE.UTF-8 is missing: run scripts/setup.sh";
    EXPECT_EQ(PositionKey(1.05f, -0.35f), "1.05,-0.35");
    EXPECT_EQ(ParsePositionKey("1.05,-0.35"), Vec2(1.05f, -0.35f));
}

}  // namespace
}  // namespace kivo
