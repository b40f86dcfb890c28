/*
 * Parses small sprite lists from strings and checks both the layers they yield and the messages
 * for faulty lines. One test follows a good list through names, files and moves; a parameterised
 * one runs once for each faulty text.
 */
#include "tools/uiatlas/sprite_list.h"

#include <gtest/gtest.h>

namespace kivo {
namespace {

TEST(SpriteListTest, ReadsEachSpritesLayersInOrderWithTheirMoves) {
    // The plus sign separates the file from its move and each number carries its own sign, so
    // +-2,5 means dx -2 and dy 5. A layer without a move stays at zero, and a # starts a comment
    // even after the layers.
    const auto list = ParseSpriteList(
        "# buttons\n"
        "button_back faces/base.svg faces/green.svg icons/back.svg\n"
        "button_back_pressed faces/base.svg faces/green.svg+0,5 icons/back.svg+-2,5  # sunk\n");
    ASSERT_TRUE(list.Ok()) << list.error;
    ASSERT_EQ(list.value.size(), 2u);
    EXPECT_EQ(list.value[0].name, "button_back");
    ASSERT_EQ(list.value[1].layers.size(), 3u);
    EXPECT_EQ(list.value[1].layers[0].file, "faces/base.svg");
    EXPECT_EQ(list.value[1].layers[0].dy, 0);
    EXPECT_EQ(list.value[1].layers[1].file, "faces/green.svg");
    EXPECT_EQ(list.value[1].layers[1].dy, 5);
    EXPECT_EQ(list.value[1].layers[2].dx, -2);
}

struct Fault {
    const char* text;
    const char* error;
};

class SpriteListFaultTest : public testing::TestWithParam<Fault> {};

TEST_P(SpriteListFaultTest, NamesTheLineAndWhatIsWrong) {
    // The whole message is compared, so any change of wording in the parser has to be made in the
    // table too.
    EXPECT_EQ(ParseSpriteList(GetParam().text).error, GetParam().error);
}

// Lines count from 1, and a duplicate is reported at its second appearance. The first fault
// carries no line number because it concerns the whole list.
INSTANTIATE_TEST_SUITE_P(
    Faults, SpriteListFaultTest,
    testing::Values(Fault{"# nothing\n", "the sprite list names no sprite"},
                    Fault{"a a.svg\nlonely\n", "line 2: lonely has no layer"},
                    Fault{"a a.svg\na b.svg\n", "line 2: a is listed twice"},
                    Fault{"a a.png\n", "line 1: \"a.png\" is not an SVG layer"},
                    Fault{"a ../secret.svg\n", "line 1: \"../secret.svg\" is not a file inside the UI folder"},
                    Fault{"a /etc/a.svg\n", "line 1: \"/etc/a.svg\" is not a file inside the UI folder"},
                    Fault{"a a.svg+3\n", "line 1: \"a.svg+3\" moves its layer by something other than +DX,DY"},
                    Fault{"a a.svg+1,x\n", "line 1: \"a.svg+1,x\" moves its layer by something other than +DX,DY"}));

}  // namespace
}  // namespace kivo
