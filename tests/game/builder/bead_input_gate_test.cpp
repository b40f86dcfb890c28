/*
 * Holds on-screen controls down with injected touches in the landed builder scene and reads from
 * PearlInteraction whether beads can be placed. Each press and release runs one frame, so the gate
 * is read after the input system has seen the touch. Both tests stack two reasons for input being
 * off, end one of them and require the other to keep it off.
 */
#include "game/builder/bead_input_gate.h"

#include <gtest/gtest.h>

#include <array>
#include <string>

#include "engine/input/input_system.h"
#include "engine/ui/rect_transform.h"
#include "game/builder/navigation_control.h"
#include "game/builder/pearl_interaction.h"
#include "tests/game/builder/builder_fixture.h"

namespace kivo {
namespace {

// The gate of bead input in the real builder scene on a small free board: each part holds its
// own reason, and bead input comes back only once no part holds one.
class BeadInputGateTest : public test::BuilderFixture {
protected:
    // A failed ASSERT leaves only this helper, so the calling test would run on with a board that
    // isn't ready.
    void OpenLanded() {
        AddBoard("grid", test::CircleSvg(Grid(3, 3)));
        OpenBoard("grid.svg");
        StepUntilReady();
        ASSERT_TRUE(Beads().ready());
    }
    static PearlInteraction& Beads() { return *PearlInteraction::Instance(); }
    // Corners 0 and 2 lie diagonally opposite: (10, 20) and (30, 60) give the centre (20, 40).
    Vec2 CentreOf(const std::string& name) const {
        const std::array<Vec3, 4> corners = AsRectTransform(&world_.Find(name)->transform())->GetWorldCorners();
        return Vec2(corners[0] + corners[2]) * 0.5f;
    }
    void Down(const std::string& control, int finger) {
        input().InjectTouchDown(finger, CentreOf(control));
        world_.Step();
    }
    void Up(const std::string& control, int finger) {
        input().InjectTouchUp(finger, CentreOf(control));
        world_.Step();
    }
    InputSystem& input() { return world_.Service<InputSystem>(); }
};

TEST_F(BeadInputGateTest, TwoControlsHeldAtOnceKeepBeadInputOffUntilBothAreReleased) {
    OpenLanded();
    Down("DeleteButton", 1);
    Down("IronButton", 2);
    Up("DeleteButton", 1);
    world_.Step();
    EXPECT_FALSE(Beads().ready()) << "the iron button is still held";
    EXPECT_TRUE(Beads().inputGate.Holds(InputOffReason::controlPressed));
    Up("IronButton", 2);
    world_.Step();
    EXPECT_TRUE(Beads().ready());
}

TEST_F(BeadInputGateTest, AControlReleasedDuringNavigationLeavesBeadInputToNavigation) {
    OpenLanded();
    NavigationControl::Instance()->DisplayNavigationUI();
    Down("DeleteButton", 1);
    // Navigation ends while finger 1 is still down, so the held control is the one reason left.
    NavigationControl::Instance()->HideNavigationUI();
    world_.Step();
    EXPECT_FALSE(Beads().ready()) << "navigation mode has ended, but the button is still held";
    Up("DeleteButton", 1);
    world_.Step();
    EXPECT_TRUE(Beads().ready());
}

}  // namespace
}  // namespace kivo
