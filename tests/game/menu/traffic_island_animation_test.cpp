/*
 * Steps a World by hand and checks at chosen moments what TrafficIslandAnimation has done to the
 * objects it was given: two lights, their highlights and a car body. The fixture creates those
 * objects, hands their transforms and pointers to the component and runs one frame, so each test
 * starts with the animation under way. Light times count from createdAt_, before that first frame;
 * the car test counts from the time after it.
 */
#include "game/menu/traffic_island_animation.h"

#include <gtest/gtest.h>

#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/core/world.h"

namespace kivo::test {
namespace {

// The car body and the lights live beside the animation, so its destruction leaves them.
class TrafficIslandAnimationTest : public ::testing::Test {
protected:
    TrafficIslandAnimationTest() {
        world_.BeginConstruction();
        car_ = Make("CarBody");
        red_ = Make("RedLight");
        green_ = Make("GreenLight");
        green_->SetActive(false);
        redHighlight_ = Make("RedHighlight");
        greenHighlight_ = Make("GreenHighlight");
        // The component's pointers are filled in after AddComponent but before EndConstruction and
        // the first Step, so they are set by the time the first frame runs.
        animation_ = Make("TrafficIsland")->AddComponent<TrafficIslandAnimation>();
        animation_->carBodyTransform = &car_->transform();
        animation_->redLight = red_;
        animation_->greenLight = green_;
        animation_->redHighlight = &redHighlight_->transform();
        animation_->greenHighlight = &greenHighlight_->transform();
        createdAt_ = world_.time();
        world_.EndConstruction();
        world_.Step();
    }

    GameObject* Make(const char* name) { return world_.scenes().activeScene()->CreateGameObject(name); }
    void StepUntil(double time) {
        while (world_.time() < time - 1e-9) world_.Step();
    }
    float GreenPulse() const { return greenHighlight_->transform().localScale().x; }

    World world_;
    GameObject* car_ = nullptr;
    GameObject* red_ = nullptr;
    GameObject* green_ = nullptr;
    GameObject* redHighlight_ = nullptr;
    GameObject* greenHighlight_ = nullptr;
    TrafficIslandAnimation* animation_ = nullptr;
    double createdAt_ = 0.0;
};

TEST_F(TrafficIslandAnimationTest, TheLightsTakeTurnsEvery0_8SecondsAndTheLitOnePulsesOnce) {
    const double started = createdAt_;
    // The fixture switched green off, so this shows that the animation lights green first by
    // itself.
    EXPECT_TRUE(green_->activeSelf());
    EXPECT_FALSE(red_->activeSelf());
    EXPECT_EQ(redHighlight_->transform().localScale(), Vec3(0.0f));
    // A lit highlight starts at 0.1 and not at zero, peaks halfway through its 0.8 s turn and is
    // back at 0.1 near the end; zero means unlit.
    EXPECT_NEAR(GreenPulse(), 0.1f, 0.01f);
    StepUntil(started + 0.4);
    EXPECT_NEAR(GreenPulse(), TrafficIslandAnimation::highlightSize, 0.01f);
    StepUntil(started + 0.77);
    EXPECT_NEAR(GreenPulse(), 0.1f, 0.01f);
    EXPECT_TRUE(green_->activeSelf());

    StepUntil(started + 0.81);
    EXPECT_TRUE(red_->activeSelf());
    EXPECT_FALSE(green_->activeSelf());
    EXPECT_EQ(greenHighlight_->transform().localScale(), Vec3(0.0f));
    StepUntil(started + 1.61);
    EXPECT_TRUE(green_->activeSelf());
}

TEST_F(TrafficIslandAnimationTest, TheLightsGoOnAfterTheIslandHasBeenHiddenAndShownAgain) {
    animation_->gameObject().SetActive(false);
    StepUntil(world_.time() + 2.0);
    EXPECT_TRUE(green_->activeSelf());
    animation_->gameObject().SetActive(true);
    // Showing the island switches the lights at once, before any Step: green was lit, so red is
    // now, and green returns one turn of 0.8 s later.
    EXPECT_TRUE(red_->activeSelf());
    StepUntil(world_.time() + 0.81);
    EXPECT_TRUE(green_->activeSelf());
}

TEST_F(TrafficIslandAnimationTest, TheCarBobsToItsTargetAndBackForEver) {
    const double started = world_.time();
    StepUntil(started + 0.62);
    EXPECT_NEAR(car_->transform().localPosition().y, TrafficIslandAnimation::carBodyTarget.y, 1e-3f);
    StepUntil(started + 1.22);
    EXPECT_NEAR(car_->transform().localPosition().y, 0.0f, 1e-3f);
    // One bob takes about 1.2 s, so 6.0 s is five whole bobs and the car is at rest height again.
    StepUntil(started + 6.02);
    EXPECT_NEAR(car_->transform().localPosition().y, 0.0f, 1e-3f);
}

TEST_F(TrafficIslandAnimationTest, DestroyedItLeavesTheCarAndTheLightsWhereTheyAre) {
    // After 0.3 s both the bob and the pulse are partway, so anything still running after the
    // destruction would move them.
    StepUntil(world_.time() + 0.3);
    Destroy(&animation_->gameObject());
    world_.Step();
    const Vec3 car = car_->transform().localPosition();
    const Vec3 pulse = greenHighlight_->transform().localScale();
    StepUntil(world_.time() + 2.0);
    EXPECT_EQ(car_->transform().localPosition(), car);
    EXPECT_EQ(greenHighlight_->transform().localScale(), pulse);
    EXPECT_TRUE(green_->activeSelf());
}

}  // namespace
}  // namespace kivo::test
