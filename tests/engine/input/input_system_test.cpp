/*
 * Tests how raw input reaches game code. The fixture feeds touches, mouse, touchscreen and back
 * key events into the InputSystem of a World, and World::Step then turns them into the state of
 * one frame. Results are read through the static Input class, from the system itself, or from a
 * behaviour that records what it sees during Update.
 */
#include "engine/input/input_system.h"

#include <vector>

#include <gtest/gtest.h>

namespace kivo {
namespace {

// Writes down what the game sees of the input in its Update.
class InputReader : public Behaviour {
public:
    // Both lists gain one entry per Update, so index i is the i-th step. The touches are copied,
    // which keeps earlier frames for checking after later steps.
    std::vector<std::vector<Touch>> frames;
    std::vector<bool> backKey;

protected:
    void Update() override {
        frames.emplace_back(Input::GetTouches().begin(), Input::GetTouches().end());
        backKey.push_back(Input::GetBackKeyDown());
    }
};

class InputSystemTest : public ::testing::Test {
protected:
    // Must be declared first: members are initialised in order, and the next two are made from it.
    World world;
    InputSystem& input = world.Service<InputSystem>();
    InputReader* reader = world.CreateGameObject("reader")->AddComponent<InputReader>();

    std::vector<int> FingerIds() const {
        std::vector<int> ids;
        for (const Touch& touch : input.touches()) ids.push_back(touch.fingerId);
        return ids;
    }
};

TEST_F(InputSystemTest, TheGameSeesTouchesAndTheBackKeyOfTheFrameInItsUpdate) {
    input.InjectTouchDown(0, {10, 20});
    input.BackKeyPressed();
    world.Step();
    input.InjectTouchUp(0, {10, 20});
    world.Step();
    // The third step has no new events, which shows that the ended touch and the key press do not
    // linger.
    world.Step();

    ASSERT_EQ(reader->frames.size(), 3u);
    ASSERT_EQ(reader->frames[0].size(), 1u);
    EXPECT_EQ(reader->frames[0][0].phase, TouchPhase::Began);
    EXPECT_EQ(reader->frames[0][0].position, Vec2(10, 20));
    ASSERT_EQ(reader->frames[1].size(), 1u);
    EXPECT_EQ(reader->frames[1][0].phase, TouchPhase::Ended);
    EXPECT_TRUE(reader->frames[2].empty());
    EXPECT_EQ(reader->backKey, (std::vector<bool>{true, false, false}));
    EXPECT_EQ(Input::touchCount(), 0);
}

TEST_F(InputSystemTest, TheMouseIsFingerZeroWhileItsButtonIsHeld) {
    input.MouseMove({5, 5});
    world.Step();
    EXPECT_EQ(Input::touchCount(), 0);

    input.MouseButtonDown({5, 5});
    // The move falls in the same frame as the press, so a single touch is reported, already at (7,
    // 5).
    input.MouseMove({7, 5});
    world.Step();
    ASSERT_EQ(Input::touchCount(), 1);
    EXPECT_EQ(Input::GetTouches()[0].fingerId, 0);
    EXPECT_EQ(Input::GetTouches()[0].position, Vec2(7, 5));

    input.MouseButtonUp({9, 5});
    // The button is up by now, so this move must not shift the ended touch away from (9, 5).
    input.MouseMove({20, 20});
    world.Step();
    EXPECT_EQ(Input::GetTouches()[0].phase, TouchPhase::Ended);
    EXPECT_EQ(Input::GetTouches()[0].position, Vec2(9, 5));
}

TEST_F(InputSystemTest, TouchscreenFingersTakeTheSmallestFreeFingerId) {
    input.MouseButtonDown({0, 0});
    // The mouse already holds finger 0, so device ids 7001 and 42 become fingers 1 and 2.
    input.DeviceFingerDown(7001, {1, 1});
    input.DeviceFingerDown(42, {2, 2});
    world.Step();
    EXPECT_EQ(FingerIds(), (std::vector<int>{0, 1, 2}));

    input.DeviceFingerUp(7001, {1, 1});
    input.DeviceFingerDown(99, {3, 3});
    input.DeviceFingerMove(42, {4, 4});
    world.Step();
    // The first step ends the old finger 1. The new one with the same id has to wait for the
    // second step, as a finger shows one phase per frame, and is therefore listed after finger 2.
    world.Step();
    // Finger 1 lifted and was taken again by the new finger; it begins once the old one ended.
    ASSERT_EQ(FingerIds(), (std::vector<int>{0, 2, 1}));
    EXPECT_EQ(input.touches()[1].position, Vec2(4, 4));
    EXPECT_EQ(input.touches()[2].phase, TouchPhase::Began);
    EXPECT_EQ(input.touches()[2].position, Vec2(3, 3));
}

TEST_F(InputSystemTest, MultiTouchSwitchReachesTheTracker) {
    // Set before any step, through the static class, so Input must already be able to find the
    // system of this world.
    Input::SetMultiTouchEnabled(false);
    EXPECT_FALSE(Input::multiTouchEnabled());
    input.InjectTouchDown(0, {1, 1});
    input.InjectTouchDown(1, {2, 2});
    world.Step();
    EXPECT_EQ(FingerIds(), (std::vector<int>{0}));
}

}  // namespace
}  // namespace kivo
