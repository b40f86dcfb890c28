/*
 * Opens the real builder scene and compares what its palette holds after waking with the colour
 * tables in the code. The bead colours are checked for number, duplicates and order, then the gray
 * levels for order and form.
 */
#include "game/builder/palette_content.h"

#include <algorithm>

#include <gtest/gtest.h>

#include "engine/core/log.h"
#include "game/builder/manage_colours.h"
#include "tests/game/builder/builder_fixture.h"

namespace kivo {
namespace {

// The palette the real builder scene gives, as it wakes, before a board arranges it.
using PaletteContentTest = test::BuilderFixture;

TEST_F(PaletteContentTest, TheShippedPaletteMeetsItsConditions) {
    // Capturing starts before the scene opens, so that a message logged while the palette wakes is
    // caught.
    const LogCapture log;
    Open(kBuilderScene);
    const ManageColours& palette = *ManageColours::Instance();
    EXPECT_FALSE(log.ContainsText("Palette data"));
    const std::vector<Color32>& colours = palette.availableColors;
    ASSERT_EQ(colours.size(), kStandardBeadColours.size() + kFluorescentBeadColours.size());
    for (std::size_t i = 0; i < colours.size(); ++i) {
        EXPECT_EQ(std::count(colours.begin(), colours.end(), colours[i]), 1) << i;
    }
    // Fluorescent colours follow the standard ones, so entry i sits at the standard count plus i;
    // the size assertion above keeps that index in range.
    for (std::size_t i = 0; i < kFluorescentBeadColours.size(); ++i) {
        EXPECT_EQ(colours[kStandardBeadColours.size() + i], kFluorescentBeadColours[i].color);
        EXPECT_EQ(palette.fluorescentColorsAndMaterials[i].color32, kFluorescentBeadColours[i].color);
    }
    EXPECT_EQ(kStandardBeadColours.front().name, std::string("white"));
    EXPECT_EQ(kStandardBeadColours.back().name, std::string("black"));

    const std::vector<Color32>& grays = palette.availableGrayscale;
    EXPECT_GT(grays.size(), colours.size()) << "room for a few colours of a pattern's own";
    for (std::size_t i = 1; i < grays.size(); ++i) {
        // Strictly darker at each step, so no two levels are equal.
        EXPECT_LT(grays[i].r, grays[i - 1].r) << "light to dark";
        EXPECT_TRUE(grays[i].r == grays[i].g && grays[i].g == grays[i].b && grays[i].a == 255);
    }
}

}  // namespace
}  // namespace kivo
