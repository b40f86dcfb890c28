/*
 * Sends back-key presses through the input system and checks when a DeviceBackButton calls the
 * event registered with it. A registration is used up by one press, a later one replaces it, and a
 * listener may register again from inside its own call. The last test adds an AndroidQuit, whose
 * quit request comes on the same press and does not keep the registered listener from being
 * called.
 */
#include "game/frame/device_back_button.h"

#include <gtest/gtest.h>

#include "engine/device/application.h"
#include "engine/input/input_system.h"
#include "game/frame/android_quit.h"

namespace kivo {
namespace {

class BackKeyTest : public ::testing::Test {
protected:
    void PressBack() {
        world.Service<InputSystem>().BackKeyPressed();
        world.Step();
    }
    // The listener holds count by reference, so the caller's int has to live as long as the
    // registration can fire.
    Event<> Counting(int& count) {
        Event<> event;
        event.Add(this, [&count] { ++count; });
        return event;
    }

    World world;
    DeviceBackButton* button = world.CreateGameObject("back")->AddComponent<DeviceBackButton>();
};

TEST_F(BackKeyTest, ARegistrationServesExactlyOnePress) {
    int presses = 0;
    button->SetOnDeviceBackButtonPressed(Counting(presses));
    world.Step();
    EXPECT_EQ(presses, 0) << "no press, no call";
    PressBack();
    PressBack();
    EXPECT_EQ(presses, 1);
}

TEST_F(BackKeyTest, OnlyTheLatestRegistrationIsCalledAndUnregisteringDisarms) {
    int first = 0;
    int second = 0;
    button->SetOnDeviceBackButtonPressed(Counting(first));
    button->SetOnDeviceBackButtonPressed(Counting(second));
    PressBack();
    EXPECT_EQ(first, 0);
    EXPECT_EQ(second, 1);

    button->SetOnDeviceBackButtonPressed(Counting(second));
    button->UnregisterOnDeviceBackButtonPressedCallback();
    PressBack();
    EXPECT_EQ(second, 1);
}

TEST_F(BackKeyTest, AListenerMayRegisterAgainForTheNextPress) {
    int presses = 0;
    Event<> again;
    // Captured by reference because the listener is created before it is part of the event; a copy
    // taken here would be taken too early.
    again.Add(this, [&] {
        ++presses;
        button->SetOnDeviceBackButtonPressed(again);
    });
    button->SetOnDeviceBackButtonPressed(again);
    PressBack();
    PressBack();
    PressBack();
    EXPECT_EQ(presses, 3);
}

TEST_F(BackKeyTest, AndroidQuitQuitsOnTheBackKeyWhateverIsRegistered) {
    world.CreateGameObject("quit")->AddComponent<AndroidQuit>();
    int presses = 0;
    button->SetOnDeviceBackButtonPressed(Counting(presses));
    world.StepFrames(3);
    EXPECT_FALSE(Application::isQuitRequested());
    PressBack();
    EXPECT_TRUE(Application::isQuitRequested());
    EXPECT_EQ(presses, 1);
}

}  // namespace
}  // namespace kivo
