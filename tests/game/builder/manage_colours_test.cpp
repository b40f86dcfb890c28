/*
 * Checks which bead colours the builder's palette offers, in which order, and with which buttons,
 * gray levels and light state. Expected palettes are composed from the two colour tables with
 * Standard, Fluorescent and Then, so a test compares whole ordered lists. Some tests load a free
 * board or a pattern through the real builder scene; others build the palette alone, which needs
 * Build first, then ArrangeColours or SetUsedColors, and Init where buttons are wanted. The
 * broken-data tests damage the palette's data inside Build and expect a log line plus a complete
 * palette.
 */
#include "game/builder/manage_colours.h"

#include <algorithm>
#include <optional>

#include <gtest/gtest.h>

#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "game/builder/material_button.h"
#include "game/frame/public_static_vars.h"
#include "game/light/color_button_light_behaviour.h"
#include "game/light/color_conversion.h"
#include "game/builder/color_string.h"
#include "game/builder/position_key.h"
#include "tests/game/builder/builder_fixture.h"
#include "tests/game/builder/palette_fixture.h"

namespace kivo {
namespace {

// Keeps the table's order, because a colour's place in the palette also decides its button and its
// gray level.
std::vector<Color32> Standard() {
    std::vector<Color32> colours;
    for (const PaletteColour& colour : kStandardBeadColours) colours.push_back(colour.color);
    return colours;
}

std::vector<Color32> Fluorescent() {
    std::vector<Color32> colours;
    for (const FluorescentBeadColour& colour : kFluorescentBeadColours) colours.push_back(colour.color);
    return colours;
}

// first, then the colours of rest that first does not hold.
std::vector<Color32> Then(std::vector<Color32> first, const std::vector<Color32>& rest) {
    // With first = {kBlue, kRed} and rest = Standard(), blue and red stay at positions 0 and 1 and
    // the other standard colours follow in table order. Searching the growing list also drops
    // repeats within rest.
    for (const Color32 colour : rest) {
        if (std::find(first.begin(), first.end(), colour) == first.end()) first.push_back(colour);
    }
    return first;
}

// The table position matters: a palette without pattern colours must report index 6 for this red,
// and the messages about repeated colours spell out its channels.
const Color32 kRed = kStandardBeadColours[6].color;
const Color32 kBlue = kStandardBeadColours[14].color;
const Color32 kFluorescentRed = kFluorescentBeadColours[1].color;
const Color32 kForeign{1, 2, 3, 255};

// One way of opening a board and the palette it must lead to. The first three settings are inputs;
// the rest is checked after loading.
struct ArrangementCase {
    const char* name;
    bool fluorescentCompleted;
    // A grayscale pattern opened from an island (the shared context's two grayscale fields).
    bool grayscaleFromIsland;
    // None: a free pegboard.
    std::optional<std::vector<Color32>> used;
    std::vector<Color32> expected;
    bool lightSwitchShown;
    // Offering fluorescent colours is not enough to put the light out: the one case that ends dark
    // is the pattern that itself uses a fluorescent colour.
    bool lightOnAfter;
};

// Fluorescent colours, where offered, come first as a group, then the pattern's own, then the
// remaining standard ones. Completed fluorescent progress adds them to a free board or a grayscale
// pattern from an island, but not to an ordinary pattern; a pattern that uses one brings in the
// whole group even without progress. For {kFluorescentRed, kRed} that gives the three fluorescent
// colours, red at position 3, then the standard colours without red.
std::vector<ArrangementCase> ArrangementCases() {
    return {
        {"FreeBoardWithoutFluorescentProgress", false, false, std::nullopt, Standard(), false, true},
        {"FreeBoardAfterAFluorescentPattern", true, false, std::nullopt, Then(Fluorescent(), Standard()), true, true},
        {"PatternOfTwoNormalColours", true, false, std::vector{kBlue, kRed}, Then({kBlue, kRed}, Standard()), false,
         true},
        {"PatternWithAFluorescentColour", false, false, std::vector{kFluorescentRed, kRed},
         Then(Then(Fluorescent(), {kRed}), Standard()), true, false},
        {"PatternWithAColourOutsideThePalette", false, false, std::vector{kForeign}, Then({kForeign}, Standard()),
         false, true},
        {"GrayscalePatternFromAnIslandAfterAFluorescentPattern", true, true, std::vector{kRed},
         Then(Then(Fluorescent(), {kRed}), Standard()), true, true},
        {"GrayscalePatternFromAnIslandWithoutFluorescentProgress", false, true, std::vector{kRed},
         Then({kRed}, Standard()), false, true},
    };
}

void PrintTo(const ArrangementCase& arrangement, std::ostream* out) { *out << arrangement.name; }

// The palette as board loading arranges it in the real builder scene: a free board, or a
// pattern of the case's colours with its first colour on the middle peg.
class ArrangementTest : public test::BuilderFixture, public ::testing::WithParamInterface<ArrangementCase> {
protected:
    void Open(const ArrangementCase& arrangement) {
        AddBoard("grid", test::CircleSvg(Grid(3, 3)));
        if (!arrangement.used) {
            OpenBoard("grid.svg");
            return;
        }
        const Vec2 peg = BoardPosition(kCentre);
        // The pattern text is the board file, the used colours and the placed beads, separated by
        // @. The one bead joins its peg's position key to its colour with *, so the key is taken
        // from the board's real peg position.
        AddPattern("Pattern", "grid.svg@" + test::UsedColours(*arrangement.used) + "@" +
                                  PositionKey(peg.x, peg.y) + "*" + FormatColorString(arrangement.used->front()));
        if (arrangement.grayscaleFromIsland) {
            PublicStaticVars::grayScalePatternFromIsland = std::make_shared<SelectablePatternState>();
        }
        OpenPattern("Pattern", arrangement.grayscaleFromIsland);
    }
    bool Shown(std::string_view name) const { return Named(name)->activeSelf(); }
};

TEST_P(ArrangementTest, OffersTheColoursInPaletteOrder) {
    const ArrangementCase& arrangement = GetParam();
    // Progress has to exist before loading, because loading decides whether fluorescent colours
    // are offered.
    if (arrangement.fluorescentCompleted) test::CompleteAFluorescentPattern();
    Open(arrangement);
    StepUntilBuilt();
    // Gives a switch sound time to start, so that the zero count below means something; a tap on a
    // palette button is heard within the same 0.2 seconds.
    world_.StepSeconds(0.2);

    const ManageColours& palette = *ManageColours::Instance();
    EXPECT_EQ(palette.GetAvailableColors(), arrangement.expected);
    EXPECT_EQ(Shown("LightButton"), arrangement.lightSwitchShown);
    EXPECT_EQ(Shown("FluorescentButtonBackground"), arrangement.lightSwitchShown);
    EXPECT_EQ(Shown("FluorescentBG"), arrangement.lightSwitchShown);
    EXPECT_EQ(LightControl::Instance()->isLightOn, arrangement.lightOnAfter);
    EXPECT_EQ(Starts("selectColorBtn"), 0) << "a pattern switches the light off without the switch sound";

    const GrayscaleDict& grays = palette.GetAvailableGrayscale();
    if (!arrangement.used) {
        EXPECT_TRUE(grays.empty());
        return;
    }
    ASSERT_EQ(grays.size(), arrangement.expected.size());
    for (std::size_t i = 0; i < arrangement.expected.size(); ++i) {
        // Gray levels belong to positions, not to colours: the colour at position i gets level i,
        // so red takes another entry when a pattern moves it to the front.
        EXPECT_EQ(grays.at(arrangement.expected[i]), palette.availableGrayscale[i]) << "palette position " << i;
    }
}

INSTANTIATE_TEST_SUITE_P(Palette, ArrangementTest, ::testing::ValuesIn(ArrangementCases()),
                         [](const ::testing::TestParamInfo<ArrangementCase>& info) { return info.param.name; });

using ManageColoursTest = test::PaletteFixture;

// Finding a colour's place and asking whether it glows compare differently, so the same channels
// with another alpha pass the first and fail the second.
TEST_F(ManageColoursTest, ColourIndicesIgnoreAlphaButFluorescenceDoesNot) {
    Build();
    // With no pattern and no fluorescent progress the palette holds the standard colours alone,
    // which makes red's index its table position.
    palette_->ArrangeColours();
    const Color32 translucentRed{kRed.r, kRed.g, kRed.b, 100};
    EXPECT_EQ(palette_->GetIndexOfColour(translucentRed), 6);
    EXPECT_EQ(palette_->GetIndexOfColour(kForeign), -1);
    EXPECT_EQ(palette_->GetIndexOfColour(kFluorescentRed), -1) << "withheld from this palette";

    Color32 fadedFluorescent = kFluorescentRed;
    fadedFluorescent.a = 254;
    EXPECT_TRUE(palette_->IsColorFluorescent(kFluorescentRed));
    EXPECT_FALSE(palette_->IsColorFluorescent(fadedFluorescent));
    // The lookup goes by the fluorescent list, so it answers even for a colour that this palette
    // withholds. Entry 1 pairs with kFluorescentRed, which is entry 1 of its own table.
    EXPECT_EQ(palette_->GetFluorescentMaterialForColor(kFluorescentRed),
              materials_.fluorescentColorsAndMaterials[1].material);
    EXPECT_EQ(palette_->GetLowQualityGlowMaterialForColour(kFluorescentRed),
              materials_.fluorescentColorsAndMaterials[1].lowQualityMaterial);
    EXPECT_EQ(palette_->GetFluorescentMaterialForColor(fadedFluorescent), nullptr);
    EXPECT_EQ(palette_->GetLowQualityGlowMaterialForColour(kRed), nullptr);
}

TEST_F(ManageColoursTest, ButtonsFollowThePaletteAndShowTheirColoursInTheDark) {
    Build();
    // Has to come before Init, which makes one button for each colour arranged by then.
    palette_->SetUsedColors(test::UsedColours({kFluorescentRed, kRed}));
    palette_->Init();
    const std::vector<Color32>& colours = palette_->GetAvailableColors();
    ASSERT_EQ(palette_->GetButtonNumber(), static_cast<std::int32_t>(colours.size()));
    ASSERT_EQ(layout_->childCount(), palette_->GetButtonNumber());
    const std::vector<Ref<GameObject>> selections = palette_->GetPearlColorBtnSelection();
    for (std::size_t i = 0; i < colours.size(); ++i) {
        SCOPED_TRACE(i);
        GameObject& button = layout_->GetChild(static_cast<int>(i))->gameObject();
        EXPECT_EQ(button.name(), "Colour" + std::to_string(i));
        EXPECT_EQ(palette_->btnList[i].Get(), &button);
        EXPECT_EQ(button.GetComponent<MaterialButton>()->GetColorID(), static_cast<std::int32_t>(i));
        EXPECT_EQ(button.transform().localScale(), Vec3(1.0f));
        EXPECT_EQ(selections[i].Get(), &button.transform().Find("Selection")->gameObject());

        // The pattern names one fluorescent colour, yet the three of them lead the palette.
        const bool fluorescent = i < 3;
        GameObject& image = button.transform().Find("Image")->gameObject();
        const Color32 shown = ToBeadColor(image.GetComponent<Image>()->color);
        const Color32 dark = image.GetComponent<ColorButtonLightBehaviour>()->darkColor;
        EXPECT_EQ(shown, dark) << "the pattern's fluorescent colour put the light out";
        if (fluorescent) {
            EXPECT_EQ(dark, colours[i]);
        } else {
            // An ordinary colour has a different shade for the dark, while a fluorescent one keeps
            // its full colour and gains a glow.
            EXPECT_NE(dark, colours[i]);
        }
        GameObject& glow = button.transform().Find("Glow")->gameObject();
        EXPECT_EQ(glow.activeSelf(), fluorescent);
        if (fluorescent) {
            EXPECT_EQ(ToBeadColor(glow.GetComponent<Image>()->color), colours[i]);
        }
    }

    // Child 3 is the first colour after the fluorescent group, here red; with the light on it
    // returns to its palette colour.
    light_->ToggleLight(true);
    const auto& red = layout_->GetChild(3)->Find("Image")->gameObject();
    EXPECT_EQ(ToBeadColor(red.GetComponent<Image>()->color), kRed);
}

// On a free board in the real builder scene, once it has landed.
using PaletteSceneTest = test::BuilderFixture;

TEST_F(PaletteSceneTest, TheFirstSelectionIsSilentAndAPaletteButtonSelectsItsColourWithTheSound) {
    AddBoard("grid", test::CircleSvg(Grid(3, 3)));
    OpenBoard("grid.svg");
    LandAtOnce();
    const ManageColours& palette = *ManageColours::Instance();
    PearlInteraction& beads = *PearlInteraction::Instance();
    EXPECT_EQ(beads.curMaterial, 0);
    EXPECT_EQ(beads.pearlColors, palette.GetAvailableColors());
    EXPECT_TRUE(beads.pearlColorButtons[0]->activeSelf());
    world_.StepSeconds(0.2);
    EXPECT_EQ(Starts("selectColorBtn"), 0);

    // Button 5 differs from the preselected 0, so the tap is a real change: the selection mark
    // moves and the sound plays once.
    TapAt(Vec2(palette.btnList[5]->transform().position()));
    world_.StepSeconds(0.2);
    EXPECT_EQ(beads.curMaterial, 5);
    EXPECT_FALSE(beads.pearlColorButtons[0]->activeSelf());
    EXPECT_TRUE(beads.pearlColorButtons[5]->activeSelf());
    EXPECT_EQ(Starts("selectColorBtn"), 1);
}

TEST_F(ManageColoursTest, WithoutAButtonTemplateThePaletteStaysEmptyAndSaysSo) {
    Build([](ManageColours& palette) { palette.colorBtnPrefab = nullptr; });
    palette_->ArrangeColours();
    palette_->Init();
    EXPECT_EQ(palette_->GetButtonNumber(), 0);
    EXPECT_TRUE(log_.Contains("Palette data: there is no palette button template; the palette stays empty."));
}

TEST_F(ManageColoursTest, UnreadablePatternColoursLeaveThePalettesOwn) {
    Build();
    // Two channels are too few to read, so the pattern's list is dropped and the palette is
    // arranged as if there were no pattern.
    palette_->SetUsedColors("RGBA(1, 2);");
    EXPECT_TRUE(log_.ContainsText(
        "The pattern's colours cannot be read; the palette offers its own. Colour \"RGBA(1, 2)\" has 2 channels"));
    EXPECT_EQ(palette_->GetAvailableColors(), Standard());
}

TEST_F(ManageColoursTest, AColourThePatternNamesTwiceIsOfferedOnce) {
    Build();
    // The repeated red is skipped, so red takes position 0 and blue position 1, and blue therefore
    // gets gray level 1.
    palette_->SetUsedColors(test::UsedColours({kRed, kBlue, kRed}));
    EXPECT_TRUE(log_.Contains("The pattern names RGBA(222, 34, 38, 255) more than once; it is offered once."));
    EXPECT_EQ(palette_->GetAvailableColors(), Then({kRed, kBlue}, Standard()));
    EXPECT_EQ(palette_->GetAvailableGrayscale().at(kBlue), palette_->availableGrayscale[1]);
}

struct BrokenDataCase {
    const char* name;
    std::function<void(ManageColours&)> breakData;
    const char* logged;
};

// Each case puts one fault into otherwise good data and gives the message it must cause. The first
// one removes the palette's last colour, which is the third fluorescent one, as its message shows.
std::vector<BrokenDataCase> BrokenDataCases() {
    return {
        {"FluorescentColourMissing",
         [](ManageColours& palette) { palette.availableColors.pop_back(); },
         "Palette data: the fluorescent colour RGBA(70, 160, 255, 255) occurs 0 times among the palette's colours "
         "instead of once; it is offered once, with the others."},
        {"FluorescentColourTwice",
         [](ManageColours& palette) {
             // Put at the front, ahead of its regular place, so the repeat must be dropped without
             // disturbing the expected order.
             palette.availableColors.insert(palette.availableColors.begin(), kFluorescentRed);
         },
         "Palette data: the fluorescent colour RGBA(255, 70, 90, 255) occurs 2 times among the palette's colours "
         "instead of once; it is offered once, with the others."},
        {"FluorescentColourListedTwice",
         [](ManageColours& palette) {
             palette.fluorescentColorsAndMaterials.push_back(palette.fluorescentColorsAndMaterials[0]);
         },
         "Palette data: the fluorescent colour RGBA(120, 255, 80, 255) is listed twice; it is offered once."},
        {"FluorescentMaterialMissing",
         [](ManageColours& palette) { palette.fluorescentColorsAndMaterials[2].lowQualityMaterial = nullptr; },
         "Palette data: the fluorescent colour RGBA(70, 160, 255, 255) lacks its dark material or its low-quality "
         "glow material."},
        {"ColourTwice", [](ManageColours& palette) { palette.availableColors.push_back(kRed); },
         "Palette data: the colour RGBA(222, 34, 38, 255) occurs 2 times; it is offered once."},
        {"TooFewGrayLevels", [](ManageColours& palette) { palette.availableGrayscale.resize(10); },
         "Palette data: 10 gray levels for 34 colours; the last gray level stands for the colours beyond."},
    };
}

void PrintTo(const BrokenDataCase& broken, std::ostream* out) { *out << broken.name; }

class BrokenDataTest : public test::PaletteFixture, public ::testing::WithParamInterface<BrokenDataCase> {};

TEST_P(BrokenDataTest, IsReportedAtStartAndEveryColourIsStillOfferedOnce) {
    // Progress and a grayscale pattern from an island together make the palette offer the
    // fluorescent group next to the pattern's blue, so a fault in either colour list would show in
    // the result.
    test::CompleteAFluorescentPattern();
    PublicStaticVars::doGrayScalePattern = true;
    PublicStaticVars::grayScalePatternFromIsland = std::make_shared<SelectablePatternState>();
    Build(GetParam().breakData);
    EXPECT_TRUE(log_.Contains(GetParam().logged));

    palette_->SetUsedColors(test::UsedColours({kBlue}));
    const std::vector<Color32>& colours = palette_->GetAvailableColors();
    EXPECT_EQ(colours, Then(Then(Fluorescent(), {kBlue}), Standard()));
    // With the gray list cut to 10 levels, positions 0 to 9 keep their own and the later ones
    // share the last, so the sizes still agree.
    EXPECT_EQ(palette_->GetAvailableGrayscale().size(), colours.size()) << "every colour has a gray level";
}

INSTANTIATE_TEST_SUITE_P(Palette, BrokenDataTest, ::testing::ValuesIn(BrokenDataCases()),
                         [](const ::testing::TestParamInfo<BrokenDataCase>& info) { return info.param.name; });

}  // namespace
}  // namespace kivo
