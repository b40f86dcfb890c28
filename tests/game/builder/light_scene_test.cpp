/*
 * Switches the light in the builder scene and follows the effect through bead materials, glow
 * quads, palette buttons and the camera's glow effect. Beads are placed through real taps, so a
 * bead's index in the pool is its order of placement: 0 is fluorescent and 1 is white. The tests
 * cover the switch with the fluorescent shader, the same switch without it, and a pattern that
 * opens in the dark.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/render/camera.h"
#include "engine/render/glow_effect.h"
#include "engine/render/mesh_filter.h"
#include "engine/render/renderer.h"
#include "engine/render/render_system.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "game/builder/manage_colours.h"
#include "game/builder/pattern_config.h"
#include "game/builder/pearl_interaction.h"
#include "game/builder/position_key.h"
#include "game/light/bead_materials.h"
#include "game/light/color_conversion.h"
#include "game/light/light_control.h"
#include "game/light/low_quality_glow.h"
#include "tests/game/builder/builder_fixture.h"
#include "tests/game/builder/palette_fixture.h"
#include "tests/game/builder/touch_driver.h"

namespace kivo {
namespace {

// The light switch in the real builder scene on a 3 × 2 board, after the player has completed
// a pattern of the fluorescent island: the palette offers the fluorescent colours first (the
// first one selected) and the light button is shown.
class LightSceneTest : public test::BuilderFixture {
protected:
    static constexpr int kColumns = 3;
    // The first standard colour, after the three fluorescent ones.
    static constexpr int kWhite = 3;

    // The pattern is completed before the board opens, so the scene starts with the fluorescent
    // palette and the light button. The points in pegs_ keep the grid's order, row by row.
    void OpenGrid() {
        test::CompleteAFluorescentPattern();
        const std::vector<Vec2> svg = Grid(kColumns, 2);
        AddBoard("grid", test::CircleSvg(svg));
        for (const Vec2& point : svg) pegs_.push_back(BoardPosition(point));
        OpenBoard("grid.svg");
        StepUntilReady(6.0);
    }

    // A fluorescent bead on the first peg and a white one on the second, through taps.
    void PlaceTwoBeads() {
        // The first tap needs no choice of colour, since the first fluorescent one is already
        // selected. White must be picked before the second peg is tapped, or both beads would be
        // fluorescent.
        touch_.Tap(ScreenOf(pegs_[0]));
        touch_.Tap(Vec2(ManageColours::Instance()->btnList.at(kWhite)->transform().position()));
        touch_.Tap(ScreenOf(pegs_[1]));
        world_.StepSeconds(0.6);
        ASSERT_EQ(PearlInteraction::Instance()->curPearl, 2);
    }

    // Taps the light button and lets its sound end.
    void TapLightButton() {
        TapUi("LightButton");
        world_.StepSeconds(0.6);
    }

    // The bead's mesh holder, which carries its light behaviour.
    static GameObject& BeadMesh(int index) {
        // The at() call throws for a bead that was never created, instead of reading past the
        // pool.
        return PearlInteraction::Instance()->pearlPool.at(static_cast<std::size_t>(index))->transform().GetChild(0)->gameObject();
    }
    static std::string MaterialName(int index) {
        return BeadMesh(index).GetComponent<Renderer>()->sharedMaterial()->name;
    }
    static GameObject& GlowQuad(int index) { return *BeadMesh(index).GetComponent<LowQualityGlow>()->lowQualityGlow; }
    // Reads the colour shown on the button, which the dark changes; the palette's own colour is in
    // availableColors.
    static Color32 ButtonColour(int colour) {
        const GameObject& button = *ManageColours::Instance()->btnList.at(static_cast<std::size_t>(colour));
        return ToBeadColor(button.transform().Find("Image")->gameObject().GetComponent<Image>()->color);
    }
    static bool GlowEffectOn() { return Camera::main()->gameObject().GetComponent<GlowEffect>()->enabled(); }

    test::TouchDriver touch_{world_};
    std::vector<Vec2> pegs_;
};

TEST_F(LightSceneTest, TheLightButtonDarkensTheBuilderAndFluorescentBeadsGlow) {
    OpenGrid();
    ASSERT_TRUE(world_.Find("LightButton") != nullptr) << "shown after a fluorescent pattern";
    PlaceTwoBeads();
    // Taken while the light is on, to compare with the button again once the light is back.
    const Color32 white = ManageColours::Instance()->availableColors[kWhite];
    EXPECT_EQ(ButtonColour(kWhite), white);

    TapLightButton();
    EXPECT_FALSE(LightControl::Instance()->IsLightOn());
    EXPECT_TRUE(GlowEffectOn());
    // A fluorescent bead gets a material of its own colour, named by prefix and colour, while
    // other beads share the dark one.
    EXPECT_EQ(MaterialName(0), std::string(kFluorescentBeadMaterialPrefix) + "Green");
    EXPECT_EQ(MaterialName(1), kBeadDarkMaterialName);
    EXPECT_FALSE(GlowQuad(0).activeSelf()) << "the fluorescent shader runs here";
    // Alpha is dimmed along with the colour channels: 255 × 0.65 = 165.75, which rounds to 166.
    EXPECT_EQ(ButtonColour(kWhite), (Color32{162, 162, 161, 166})) << "250 × 0.65 is a tie, rounded to even";
    // Fluorescent buttons are not dimmed and keep their full colour in the dark.
    EXPECT_EQ(ButtonColour(0), kFluorescentBeadColours[0].color);

    TapLightButton();
    EXPECT_TRUE(LightControl::Instance()->IsLightOn());
    EXPECT_FALSE(GlowEffectOn());
    EXPECT_EQ(MaterialName(0), kBeadMaterialName);
    EXPECT_EQ(MaterialName(1), kBeadMaterialName);
    EXPECT_EQ(ButtonColour(kWhite), white);
    EXPECT_EQ(Starts("selectColorBtn"), 3) << "the white button and two switches";
}

TEST_F(LightSceneTest, WithoutTheFluorescentShaderAFluorescentBeadGetsTheSimpleMaterialAndAGlowQuad) {
    // Support is withdrawn before the scene opens, so no bead is ever set up with the shader
    // available.
    world_.Service<RenderSystem>().SetShaderSupported(ShaderKind::Fluorescent, false);
    OpenGrid();
    PlaceTwoBeads();
    TapLightButton();
    EXPECT_EQ(MaterialName(0), kFluorescentBeadSimpleMaterialName);
    ASSERT_TRUE(GlowQuad(0).activeSelf());
    // The glow's tint sits in the quad's vertex colours, so each bead can have its own without a
    // separate material.
    EXPECT_EQ(GlowQuad(0).GetComponent<MeshFilter>()->sharedMesh()->colors32().at(0), kFluorescentBeadColours[0].lowQualityGlow);
    EXPECT_EQ(MaterialName(1), kBeadDarkMaterialName);
    // A white bead has a quad as well, but it stays switched off.
    EXPECT_FALSE(GlowQuad(1).activeSelf());
}

TEST_F(LightSceneTest, APatternWithAFluorescentColourOpensInTheDarkWithoutTheSwitchSound) {
    const std::vector<Vec2> svg = Grid(kColumns, 2);
    AddBoard("grid", test::CircleSvg(svg));
    const Vec2 peg = BoardPosition(svg[0]);
    const Color32 red = kFluorescentBeadColours[1].color;
    // The bead's key is made from the board position, not from SVG units, so that it matches the
    // peg. The pattern names the board file, which therefore has to be added under the same name.
    AddPattern("glowing", WritePatternConfig("grid.svg", std::vector<Color32>{red},
                                             std::vector<PatternBead>{{PositionKey(peg.x, peg.y), red}}));
    OpenPattern("glowing");
    StepUntilReady(6.0);
    EXPECT_FALSE(LightControl::Instance()->IsLightOn());
    EXPECT_TRUE(GlowEffectOn());
    // This test completes no pattern beforehand; the button has to appear for the opened pattern.
    ASSERT_TRUE(world_.Find("LightButton") != nullptr);
    // Red is the pattern's only colour and still stands at index 1, so the palette keeps the fixed
    // fluorescent order.
    EXPECT_EQ(ManageColours::Instance()->availableColors[1], red);
    EXPECT_EQ(Starts("selectColorBtn"), 0);
}

}  // namespace
}  // namespace kivo
