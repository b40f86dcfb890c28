/*
 * Checks the path from an island's text description to its pictures: a look is parsed against a
 * palette, then painted as a full picture or as a small badge, and single pixels are probed. Each
 * probe is placed by the numbers in the look, so moving a shape in the text means moving its
 * probes too. The last test covers the separate layout of the packs and checks rules of spacing
 * rather than fixed places.
 */
#include "tools/islands/island_picture.h"

#include <gtest/gtest.h>

#include <string>

#include "tools/islands/island_layout.h"

namespace kivo {
namespace {

// Each line is a name with red, green and blue. No alpha is given, and the tests expect 255.
BeadPalette Palette() {
    return BeadPalette::Parse("white 250 250 247\ngreen 50 170 70\nbrown 110 65 35\nred 222 34 38\n").value;
}

// The spacing set by repeat holds for the shapes after it until once, so the rectangle comes back
// every 100 and the circle stands alone.
const char* const kLook =
    "ground green brown 300\n"
    "platform white\n"
    "bead red\n"
    "repeat 100\n"
    "rect 10 20 5 5 red\n"
    "once\n"
    "circle 50 50 10 white\n";

TEST(IslandPictureTest, ALookReadsItsColoursAndItsRepeatedAndSingleShapes) {
    const Result<IslandLook> look = ParseIslandLook(kLook, Palette());
    ASSERT_TRUE(look.Ok()) << look.error;
    EXPECT_EQ(look.value.ground, (Color32{50, 170, 70, 255}));
    EXPECT_FLOAT_EQ(look.value.groundTop, 300.0f);
    ASSERT_EQ(look.value.shapes.size(), 2u);
    EXPECT_FLOAT_EQ(look.value.shapes[0].repeat, 100.0f);
    // A spacing of zero marks a shape that is painted once.
    EXPECT_FLOAT_EQ(look.value.shapes[1].repeat, 0.0f);
}

TEST(IslandPictureTest, AFaultyLineIsNamedByItsNumber) {
    // Line numbers count from 1. The first text has its fault on the second line, which shows that
    // the good line before it is counted.
    for (const auto& [text, fault] : {std::pair{"ground green brown 300\nrect 1 2 3 4 mauve\n", "line 2: unknown colour"},
                                      std::pair{"circle 1 2 red\n", "line 1: circle needs 3 numbers"},
                                      std::pair{"repeat -5\n", "line 1: repeat needs a positive spacing"},
                                      std::pair{"hill 1 2\n", "line 1: cannot read \"hill\""},
                                      std::pair{"glow 1 2 0 red\n", "line 1: glow needs a positive radius"},
                                      std::pair{"ellipse 1 2 3 -1 red\n", "line 1: ellipse needs a positive radius"}}) {
        const Result<IslandLook> look = ParseIslandLook(text, Palette());
        ASSERT_FALSE(look.Ok()) << text;
        EXPECT_NE(look.error.find(fault), std::string::npos) << look.error;
    }
}

// The sky stays clear for the scene's background; the repeated shape comes back every spacing,
// and each pack's stand is painted at its place.
TEST(IslandPictureTest, ThePictureIsClearAboveTheGroundWithItsShapesAndStands) {
    const IslandLook look = ParseIslandLook(kLook, Palette()).value;
    const RgbaImage picture = PaintIsland(look, 400, 768, {{300.0f, 500.0f}});
    // Pixels lie row by row, so the 400 here has to match the width given to PaintIsland.
    const auto at = [&](int x, int y) { return picture.pixels[static_cast<std::size_t>(y) * 400 + x]; };
    EXPECT_EQ(at(200, 5).a, 0);
    // The rectangle starts at 10, 20 and is 5 by 5, so 12, 22 lies inside it, and 112, 22 is the
    // same spot one spacing of 100 further on.
    EXPECT_EQ(at(12, 22), (Color32{222, 34, 38, 255}));
    EXPECT_EQ(at(112, 22), (Color32{222, 34, 38, 255}));
    EXPECT_EQ(at(300, 500), (Color32{250, 250, 247, 255}));
}

// An ellipse fills its own width and height; a glow is strongest in its middle and fades out
// to nothing at its radius, over whatever lies beneath.
TEST(IslandPictureTest, EllipsesAndGlowsArePaintedWhereTheySay) {
    // The ground starts at 700, well below the shapes, so the alpha seen around them is their own
    // and not the ground's.
    const IslandLook look =
        ParseIslandLook("ground green brown 700\nellipse 100 100 60 10 red\nglow 300 100 50 white\n", Palette()).value;
    const RgbaImage picture = PaintIsland(look, 400, 768, {});
    const auto at = [&](int x, int y) { return picture.pixels[static_cast<std::size_t>(y) * 400 + x]; };
    // 50 to the side is within the ellipse's 60, while 15 down is beyond its 10. A circle of
    // either size would fail one of the two probes.
    EXPECT_EQ(at(150, 100), (Color32{222, 34, 38, 255}));
    EXPECT_EQ(at(100, 115).a, 0);
    EXPECT_GT(at(300, 100).a, 150);
    // The probes lie 20, 40 and then 52 from the glow's middle; the last is just past its radius
    // of 50.
    EXPECT_LT(at(300, 140).a, at(300, 120).a);
    EXPECT_EQ(at(300, 152).a, 0);
}

// A disc in a white rim over a clear corner: the island's ground at its middle below its sky.
TEST(IslandPictureTest, TheBadgeShowsTheIslandInItsSkyInARoundWhiteRim) {
    IslandLook look = ParseIslandLook(std::string(kLook) + "sky red\n", Palette()).value;
    const RgbaImage badge = PaintBadge(look, 768, 64);
    const auto at = [&](int x, int y) { return badge.pixels[static_cast<std::size_t>(y) * 64 + x]; };
    EXPECT_EQ(at(1, 1).a, 0);
    EXPECT_EQ(at(32, 1), (Color32{255, 255, 255, 255}));
    EXPECT_EQ(at(32, 6), (Color32{222, 34, 38, 255})) << "the sky";
    // 300 of 768 falls at about row 25 of 64, so row 6 shows sky and row 40 shows ground.
    EXPECT_EQ(at(32, 40), (Color32{50, 170, 70, 255})) << "the ground, from 300 of 768 down";
}

TEST(IslandLayoutTest, PacksStandLeftToRightAlternatelyUpAndDownWithinTheWidth) {
    // A single pack has no neighbour to compare with and tests the margins alone; the larger
    // counts also test the spacing.
    for (const std::size_t count : {std::size_t{1}, std::size_t{8}, std::size_t{21}}) {
        const IslandLayout layout = LayOutPacks(count);
        ASSERT_EQ(layout.packCentres.size(), count);
        for (std::size_t i = 0; i < count; ++i) {
            const Vec2 centre = layout.packCentres[i];
            EXPECT_GE(centre.x - IslandLayout::kPackSize * 0.5f, 0.0f);
            EXPECT_LE(centre.x + IslandLayout::kPackSize * 0.5f, static_cast<float>(layout.width));
            if (i > 0) {
                EXPECT_GT(centre.x, layout.packCentres[i - 1].x);
                EXPECT_NE(centre.y, layout.packCentres[i - 1].y);
            }
            // Packs of the same row never overlap.
            if (i > 1) {
                EXPECT_GE(centre.x - layout.packCentres[i - 2].x, IslandLayout::kPackSize);
            }
        }
    }
}

}  // namespace
}  // namespace kivo
