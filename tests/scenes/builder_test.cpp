/*
 * Drives the complete builder scene through touches and the back key, then looks at the state of
 * its singletons, its objects and the store. Tests begin by opening a board of three by three pegs
 * and waiting until beads can be laid, because a touch before that would not count. Controls are
 * found by object name and pressed where they lie on the screen, so those that slide need time to
 * arrive before they are tapped. The last test runs once for winter and once for summer.
 */
#include "scenes/builder.h"

#include <gtest/gtest.h>

#include <string>

#include "engine/input/input_system.h"
#include "engine/render/camera.h"
#include "engine/render/mesh_renderer.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "game/builder/manage_colours.h"
#include "game/builder/navigation_control.h"
#include "game/builder/pearl_interaction.h"
#include "game/builder/position_key.h"
#include "game/frame/public_static_vars.h"
#include "game/light/light_control.h"
#include "tests/game/builder/builder_fixture.h"

namespace kivo {
namespace {

// The real builder scene on a small free board, landed; the controls are pressed by touches at
// their places on the screen.
class BuilderSceneTest : public test::BuilderFixture {
protected:
    // An empty pattern opens the free board; otherwise the text is stored as the pattern "Glow"
    // and opened, with the same board beneath it.
    void OpenLanded(const std::string& pattern = "") {
        AddBoard("grid", test::CircleSvg(Grid(3, 3)));
        if (pattern.empty()) {
            OpenBoard("grid.svg");
        } else {
            AddPattern("Glow", pattern);
            OpenPattern("Glow");
        }
        StepUntilBuilt();
        // Built is not yet ready: the bead interaction must exist before it can be asked, and it
        // gets up to four seconds to take input.
        StepUntil([] { return PearlInteraction::Instance()->ready(); }, 4.0);
    }

    // Uses the camera as it stands now, so the point has to be asked for again once the view has
    // moved.
    Vec2 PegOnScreen(int index) const {
        return Vec2(Camera::main()->WorldToScreenPoint(PegTargets()[index]->transform().position()));
    }

    PearlInteraction& Beads() const { return *PearlInteraction::Instance(); }
};

TEST_F(BuilderSceneTest, ControlsBearTheNamesScriptsTapThem) {
    OpenLanded();
    for (const char* name : {"BackButton", "ZoomButton", "LightButton", "DeleteButton", "DeleteAllButton",
                             "DeleteAllConfirmButton", "IronButton", "Iron", "DrawerHandle", "ZoomSlider",
                             "ExitNavButton"}) {
        EXPECT_NE(Named(name), nullptr) << name;
    }
    // The number of colours is asked for, not fixed; the check above zero keeps the loop from
    // passing without looking at a button.
    const std::int32_t colours = ManageColours::Instance()->GetButtonNumber();
    EXPECT_GT(colours, 0);
    for (std::int32_t i = 0; i < colours; ++i) EXPECT_NE(Named("Colour" + std::to_string(i)), nullptr) << i;
}

TEST_F(BuilderSceneTest, TheDeleteButtonTogglesDeleteModeAndShowsIt) {
    OpenLanded();
    const Image& deleteImage = *Named("DeleteButton")->GetComponent<Image>();
    // Kept from before the first press, so the last line can tell that the very same sprite is
    // back.
    const std::shared_ptr<Sprite> drawing = deleteImage.activeSprite();
    TapUi("DeleteButton");
    EXPECT_EQ(Beads().selectedInputType, InputTypes::delete_);
    EXPECT_NE(deleteImage.activeSprite(), drawing);
    TapUi("DeleteButton");
    EXPECT_EQ(Beads().selectedInputType, InputTypes::draw);
    EXPECT_EQ(deleteImage.activeSprite(), drawing);
}

// Delete all sits behind its confirmation: the first press only slides it out.
TEST_F(BuilderSceneTest, DeleteAllEmptiesTheBoardOnlyOnceConfirmed) {
    OpenLanded();
    TapAt(PegOnScreen(0));
    TapAt(PegOnScreen(4));
    ASSERT_EQ(Beads().curPearl, 2);
    TapUi("DeleteAllButton");
    // Gives the confirmation button time to slide to the place where it is tapped next.
    world_.StepSeconds(0.6);
    EXPECT_EQ(Beads().curPearl, 2);
    TapUi("DeleteAllConfirmButton");
    EXPECT_EQ(Beads().curPearl, 0);
    // The counter alone could be reset while pegs stay taken, so each peg's own flag is checked as
    // well.
    for (const auto& [peg, occupied] : Beads().pegPoints) EXPECT_FALSE(occupied);
}

TEST_F(BuilderSceneTest, TheZoomAndExitButtonsEnterAndLeaveNavigationMode) {
    OpenLanded();
    NavigationControl& navigation = *NavigationControl::Instance();
    TapUi("ZoomButton");
    EXPECT_TRUE(navigation.GetNavMode());
    // Bead input is not ready during navigation, and leaving the mode has to bring it back.
    EXPECT_FALSE(Beads().ready());
    world_.StepSeconds(0.6);  // the exit button slides in
    TapUi("ExitNavButton");
    EXPECT_FALSE(navigation.GetNavMode());
    EXPECT_TRUE(Beads().ready());
}

// A pattern with a fluorescent colour opens in the dark with the light switch shown.
TEST_F(BuilderSceneTest, TheLightButtonSwitchesTheLight) {
    const Vec2 centre = BoardPosition(kCentre);
    // The pattern's text has three parts divided by @: the board, its colours each closed by a
    // semicolon, and the beads as position key, asterisk and colour. Here that is one colour and
    // one bead in the centre.
    OpenLanded("grid.svg@RGBA(120, 255, 80, 255);@" + PositionKey(centre.x, centre.y) + "*RGBA(120, 255, 80, 255)");
    LightControl& light = *LightControl::Instance();
    ASSERT_FALSE(light.IsLightOn());
    TapUi("LightButton");
    EXPECT_TRUE(light.IsLightOn());
}

TEST_F(BuilderSceneTest, TheBackButtonLeavesForTheMenu) {
    OpenLanded();
    TapUi("BackButton");
    StepUntil([&] { return IsLoaded("MainMenu"); }, 5.0);
}

// The back key is the back button: it keeps the board and leaves for the menu.
TEST_F(BuilderSceneTest, TheBackKeyKeepsTheBoardAndLeavesAsTheBackButtonDoes) {
    OpenLanded();
    TapAt(PegOnScreen(0));
    PressBack();
    // Looked for right after the key press, before the menu is waited for.
    EXPECT_TRUE(store_.HasKey("Pegboard_grid.svg"));
    StepUntil([&] { return IsLoaded("MainMenu"); }, 5.0);
}

// Where a finger could not tap the back button, the key does nothing: behind the loading screen,
// with the button slid away in navigation mode, and with it hidden while ironing.
TEST_F(BuilderSceneTest, TheBackKeyDoesNothingWhereTheBackButtonCannotBeTapped) {
    AddBoard("grid", test::CircleSvg(Grid(3, 3)));
    PublicStaticVars::pegBoardName = "grid.svg";
    // Goes through the scene loader so that the loading screen still covers the builder at the
    // first key press.
    sceneLoader_->LoadLevel(kBuilderScene);
    StepUntil([&] { return IsLoaded(kBuilderScene); }, 5.0);
    PressBack();
    StepUntilOverlayGone();
    StepUntil([] { return PearlInteraction::Instance()->ready(); }, 4.0);
    // Puts a bead on the board, so that leaving would have something to keep, as in the test
    // before.
    TapAt(PegOnScreen(0));

    TapUi("ZoomButton");
    // The back button needs time to slide away; pressed too early, the key could still find it in
    // reach.
    world_.StepSeconds(1.5);
    PressBack();
    TapUi("ExitNavButton");
    world_.StepSeconds(1.5);

    TapUi("IronButton");
    world_.StepSeconds(3.0);
    PressBack();
    // Gives a change of scene that the key had wrongly begun time to show.
    world_.StepSeconds(2.0);
    EXPECT_TRUE(IsLoaded(kBuilderScene));
    // Covers all three key presses at once: leaving by any of them would have stored the board
    // under this key.
    EXPECT_FALSE(store_.HasKey("Pegboard_grid.svg")) << "the board was never left";
}

// Joins the fixture's helpers with a season as parameter, so the plain scene tests are not
// repeated per season.
class BuilderSceneSeason : public BuilderSceneTest, public testing::WithParamInterface<Seasons> {};

TEST_P(BuilderSceneSeason, TheBackdropShowsTheMenusSeasonAndDarkensWithTheLight) {
    // Set before the scene is opened, as the backdrop is chosen from it.
    PublicStaticVars::activeSeason = GetParam();
    const bool winter = GetParam() == Seasons::winter;
    OpenLanded();
    GameObject* summer = Named("SummerBackground");
    GameObject* snowy = Named("WinterBackground");
    ASSERT_NE(summer, nullptr);
    ASSERT_NE(snowy, nullptr);
    // Both backdrops exist in either season; just one of them is active.
    EXPECT_EQ(summer->activeSelf(), !winter);
    EXPECT_EQ(snowy->activeSelf(), winter);

    GameObject* shown = winter ? snowy : summer;
    LightControl::Instance()->ToggleLight(true);
    // Darkness is told by the material's name: in summer it has to be "SummerBackground Dark".
    EXPECT_EQ(shown->GetComponent<MeshRenderer>()->sharedMaterial()->name, shown->name() + " Dark");
}

INSTANTIATE_TEST_SUITE_P(Seasons, BuilderSceneSeason, testing::Values(Seasons::winter, Seasons::summer));

}  // namespace
}  // namespace kivo
