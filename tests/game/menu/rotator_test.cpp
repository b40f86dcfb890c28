/*
 * Steps three spinning components in a bare world and checks the angles they reach. A step lasts
 * 1/60 s, so sixty of them make one second and a speed reads directly as degrees turned in that
 * time. Each test creates its component through Make, sets the fields before the first step and
 * then compares the running amount with the transform's Euler angles.
 */
#include "game/menu/rotator.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/core/world.h"
#include "game/menu/bead_anim.h"
#include "game/menu/rotator_loop.h"

namespace kivo::test {
namespace {

class SpinnerTest : public ::testing::Test {
protected:
    // Puts the component on a new object in the active scene. The world owns it, so the returned
    // pointer is valid as long as the fixture's world keeps the object.
    template <class T>
    T* Make() {
        return world_.scenes().activeScene()->CreateGameObject("Spinner")->AddComponent<T>();
    }

    World world_;
};

TEST_F(SpinnerTest, ARotatorStartedAt180SwingsDownTo100AndThenBetweenTheBounds) {
    auto* rotator = Make<Rotator>();
    rotator->speed = 10.0f;
    rotator->direction = -1;
    rotator->offset = 180.0f;
    rotator->doRotation = true;
    world_.Step();  // starts at the offset and takes its first step

    const float step = 10.0f / 60.0f;
    float lowest = 180.0f;
    // From 180 down to 100 at 10 degrees a second takes about 8 s; the time limit just keeps a
    // rotator that fails to turn from looping for ever.
    while (!rotator->negDir && world_.time() < 20.0) {
        world_.Step();
        lowest = std::min(lowest, rotator->amount);
    }
    // The turning frame goes below 100 and, with its second step, back to where it was.
    ASSERT_TRUE(rotator->negDir);
    EXPECT_GE(rotator->amount, Rotator::kLowerBound);
    EXPECT_LT(rotator->amount, Rotator::kLowerBound + step + 1e-3f);
    // The dip below the bound happens inside one frame, so the values read between frames don't
    // show it and the last one is also the lowest.
    EXPECT_FLOAT_EQ(lowest, rotator->amount);

    float highest = rotator->amount;
    while (rotator->negDir && world_.time() < 40.0) {
        world_.Step();
        highest = std::max(highest, rotator->amount);
    }
    // Unlike the lower turn, the upper one is visible between frames: the amount ends above the
    // bound, by less than one step of 10 / 60, about 0.17 degrees.
    EXPECT_GT(highest, Rotator::kUpperBound);
    EXPECT_LT(highest, Rotator::kUpperBound + step + 1e-3f);
    world_.Step();
    EXPECT_LT(rotator->amount, highest);  // on its way down again
    EXPECT_NEAR(rotator->transform().localEulerAngles().y, rotator->amount, 1e-3f);
}

TEST_F(SpinnerTest, ARotatorStandsStillUntilItIsSetToRotate) {
    auto* rotator = Make<Rotator>();
    rotator->offset = 150.0f;
    rotator->speed = -10.0f;
    for (int frame = 0; frame < 10; ++frame) world_.Step();
    EXPECT_FLOAT_EQ(rotator->amount, 150.0f);
    EXPECT_TRUE(rotator->enabled());
    // The component was already enabled, so the turning that follows comes from this call and not
    // from a change of the enabled state.
    rotator->SetEnabled(true);
    world_.Step();
    EXPECT_LT(rotator->amount, 150.0f);
}

TEST_F(SpinnerTest, ARotatorLoopTurnsAboutUpAndKeepsItsOtherAngles) {
    auto* loop = Make<RotatorLoop>();
    loop->transform().SetLocalEulerAngles(Vec3(20.0f, 0.0f, 30.0f));
    loop->speed = 60.0f;
    loop->offset = 10.0f;
    loop->doRotation = true;
    for (int frame = 0; frame < 60; ++frame) world_.Step();
    // The offset of 10 plus one second at 60 gives 70, and it replaces the y angle alone.
    EXPECT_NEAR(loop->amount, 70.0f, 1e-3f);
    const Vec3 angles = loop->transform().localEulerAngles();
    EXPECT_NEAR(angles.x, 20.0f, 1e-2f);
    EXPECT_NEAR(angles.y, 70.0f, 1e-2f);
    EXPECT_NEAR(angles.z, 30.0f, 1e-2f);

    loop->speed = -720.0f;  // two turns back in a second
    for (int frame = 0; frame < 60; ++frame) world_.Step();
    // 70 - 720 is -650, yet the amount reads 70 again, so it is kept within one turn.
    EXPECT_NEAR(loop->amount, 70.0f, 1e-2f);
    EXPECT_NEAR(loop->transform().localEulerAngles().y, 70.0f, 1e-2f);
}

struct BeadCase {
    const char* name;
    Vec3 axis;
    Vec3 after;  // the local Euler angles a second later
};

class BeadAnimSpin : public SpinnerTest, public testing::WithParamInterface<BeadCase> {};

TEST_P(BeadAnimSpin, TurnsByAmountTimesItsAxis) {
    auto* bead = Make<BeadAnim>();
    bead->transform().SetLocalEulerAngles(Vec3(10.0f, 0.0f, 0.0f));
    bead->speed = 30.0f;
    bead->direction = 1.0f;
    bead->axis = GetParam().axis;
    for (int frame = 0; frame < 60; ++frame) world_.Step();
    // After a second the amount is 10 + 30 = 40, and 40 times the axis replaces all three angles.
    // About z the starting x of 10 is therefore gone, and a zero axis leaves no rotation at all.
    const Vec3 angles = bead->transform().localEulerAngles();
    for (int i = 0; i < 3; ++i) EXPECT_NEAR(angles[i], GetParam().after[i], 1e-2f) << i;
}

INSTANTIATE_TEST_SUITE_P(Axes, BeadAnimSpin,
                         testing::Values(BeadCase{"DefaultAxisStaysUnrotated", Vec3(0.0f), Vec3(0.0f)},
                                         BeadCase{"AboutX", Vec3(1.0f, 0.0f, 0.0f), Vec3(40.0f, 0.0f, 0.0f)},
                                         BeadCase{"AboutZ", Vec3(0.0f, 0.0f, 1.0f), Vec3(0.0f, 0.0f, 40.0f)}),
                         [](const testing::TestParamInfo<BeadCase>& info) { return info.param.name; });

}  // namespace
}  // namespace kivo::test
