/*
 * Checks the translation of SDL events into the engine's touches and back key. The helpers fill
 * SDL_Event values by hand, the router passes them on to the InputSystem, and a step of the World
 * makes them the input of that frame. No SDL window or event queue takes part. Mouse positions go
 * in as window units from the top left and finger positions as fractions of the window; both come
 * out as pixels from the bottom left.
 */
#include "engine/app/sdl_input_router.h"

#include <gtest/gtest.h>

namespace kivo {
namespace {

// A 640 x 400 window on a display of double density: 1280 x 800 pixels.
class SdlInputRouterTest : public ::testing::Test {
protected:
    SdlInputRouterTest() { router.SetGeometry(Vec2(640.0f, 400.0f), Vec2(1280.0f, 800.0f)); }

    // The device id matters to the router: SDL marks mouse events that it makes up from touches
    // with SDL_TOUCH_MOUSEID, while the default of 0 is taken as a real mouse.
    static SDL_Event MouseButton(Uint32 type, int x, int y, Uint32 which = 0, Uint8 button = SDL_BUTTON_LEFT) {
        SDL_Event event{};
        event.type = type;
        event.button.which = which;
        event.button.button = button;
        event.button.x = x;
        event.button.y = y;
        return event;
    }
    static SDL_Event MouseMotion(int x, int y, Uint32 which = 0) {
        SDL_Event event{};
        event.type = SDL_MOUSEMOTION;
        event.motion.which = which;
        event.motion.x = x;
        event.motion.y = y;
        return event;
    }
    static SDL_Event Finger(Uint32 type, SDL_FingerID finger, float x, float y, SDL_TouchID device = 1) {
        SDL_Event event{};
        event.type = type;
        event.tfinger.touchId = device;
        event.tfinger.fingerId = finger;
        event.tfinger.x = x;
        event.tfinger.y = y;
        return event;
    }
    static SDL_Event Key(SDL_Scancode scancode, Uint8 repeat = 0) {
        SDL_Event event{};
        event.type = SDL_KEYDOWN;
        event.key.keysym.scancode = scancode;
        event.key.repeat = repeat;
        return event;
    }

    // Returns a copy, so a test can still look at these touches after a later step has changed the
    // input system's list.
    std::vector<Touch> Frame() {
        world.Step();
        return {input.touches().begin(), input.touches().end()};
    }

    // The order of these three members matters: they are built from top to bottom, the input
    // system comes out of the world and the router is given a reference to it.
    World world;
    InputSystem& input = world.Service<InputSystem>();
    SdlInputRouter router{input};
};

TEST_F(SdlInputRouterTest, TheLeftMouseButtonIsFingerZeroInPixelsFromTheBottom) {
    router.Route(MouseButton(SDL_MOUSEBUTTONDOWN, 100, 50));
    std::vector<Touch> touches = Frame();
    ASSERT_EQ(touches.size(), 1u);
    EXPECT_EQ(touches[0].fingerId, 0);
    EXPECT_EQ(touches[0].phase, TouchPhase::Began);
    // The density doubles both coordinates and y is turned over: 100 * 2 = 200 and 800 - 50 * 2 =
    // 700.
    EXPECT_EQ(touches[0].position, Vec2(200.0f, 700.0f));

    router.Route(MouseMotion(110, 50));
    touches = Frame();
    EXPECT_EQ(touches[0].phase, TouchPhase::Moved);
    EXPECT_EQ(touches[0].deltaPosition, Vec2(20.0f, 0.0f));

    // Pressing the right button must neither add a touch nor disturb the held one. The left
    // button's release then ends it, and an ended touch is reported for one frame before the list
    // is empty.
    router.Route(MouseButton(SDL_MOUSEBUTTONDOWN, 110, 50, 0, SDL_BUTTON_RIGHT));
    router.Route(MouseButton(SDL_MOUSEBUTTONUP, 110, 50));
    touches = Frame();
    ASSERT_EQ(touches.size(), 1u);
    EXPECT_EQ(touches[0].phase, TouchPhase::Ended);
    EXPECT_TRUE(Frame().empty());
}

TEST_F(SdlInputRouterTest, FingersAreTouchesOfTheirOwnAndSyntheticDuplicatesAreDropped) {
    router.Route(Finger(SDL_FINGERDOWN, 7, 0.25f, 0.25f));
    router.Route(MouseButton(SDL_MOUSEBUTTONDOWN, 160, 100, SDL_TOUCH_MOUSEID));  // the same press, made up by SDL
    router.Route(Finger(SDL_FINGERDOWN, 8, 0.75f, 0.5f));
    router.Route(Finger(SDL_FINGERDOWN, 1, 0.1f, 0.1f, SDL_MOUSE_TOUCHID));  // a made-up touch of the mouse
    std::vector<Touch> touches = Frame();
    // Four events leave two touches. Without dropping the made-up ones, a single press would count
    // as both a finger and a mouse click. The first finger lands at 0.25 * 1280 = 320 and 800 -
    // 0.25 * 800 = 600.
    ASSERT_EQ(touches.size(), 2u);
    EXPECT_EQ(touches[0].position, Vec2(320.0f, 600.0f));
    EXPECT_EQ(touches[1].position, Vec2(960.0f, 400.0f));
    EXPECT_NE(touches[0].fingerId, touches[1].fingerId);

    // The motion of the second finger is routed before the release of the first, yet the touches
    // stay in the order of their presses.
    router.Route(Finger(SDL_FINGERMOTION, 8, 0.5f, 0.5f));
    router.Route(Finger(SDL_FINGERUP, 7, 0.25f, 0.25f));
    touches = Frame();
    ASSERT_EQ(touches.size(), 2u);
    EXPECT_EQ(touches[0].phase, TouchPhase::Ended);
    EXPECT_EQ(touches[1].position, Vec2(640.0f, 400.0f));
}

TEST_F(SdlInputRouterTest, EscapeAndThePlatformBackButtonAreTheBackKeyOncePerPress) {
    for (SDL_Scancode key : {SDL_SCANCODE_ESCAPE, SDL_SCANCODE_AC_BACK}) {
        router.Route(Key(key));
        world.Step();
        EXPECT_TRUE(input.backKeyDown()) << key;
        router.Route(Key(key, 1));  // held: the key repeats
        // Neither a repeat nor another key counts as a press, so the flag is gone again after the
        // one frame.
        router.Route(Key(SDL_SCANCODE_SPACE));
        world.Step();
        EXPECT_FALSE(input.backKeyDown()) << key;
    }
}

TEST_F(SdlInputRouterTest, LosingTheFocusLetsGoOfTheMouse) {
    router.Route(MouseButton(SDL_MOUSEBUTTONDOWN, 10, 10));
    Frame();
    router.Route(MouseMotion(20, 10));
    SDL_Event focus{};
    focus.type = SDL_WINDOWEVENT;
    focus.window.event = SDL_WINDOWEVENT_FOCUS_LOST;
    router.Route(focus);
    const std::vector<Touch> touches = Frame();
    ASSERT_EQ(touches.size(), 1u);
    EXPECT_EQ(touches[0].phase, TouchPhase::Ended);
    // The touch ends where the mouse was last seen: 20 * 2 = 40 and 800 - 10 * 2 = 780. A window
    // without focus may never hear of the button's release, which would leave the finger down.
    EXPECT_EQ(touches[0].position, Vec2(40.0f, 780.0f));
}

}  // namespace
}  // namespace kivo
