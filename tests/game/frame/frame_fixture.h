#pragma once

#include <string>
#include <string_view>

#include "engine/input/input_system.h"
#include "engine/store/preferences.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "game/frame/public_static_vars.h"
#include "game/progress/game_state_manager.h"
#include "game/scene_flow/loading_screen.h"
#include "game/scene_flow/scene_loader.h"
#include "game/scene_flow/ui_navigation.h"
#include "scenes/kept_objects.h"
#include "tests/game/audio/audio_fixture.h"
#include "tests/game/builder/touch_driver.h"

namespace kivo::test {

// The kept audio object (with its sounds) and the kept loader object of the game, an empty
// store, and the three play scenes as stand-ins that hold only their UINavigation.
class FrameFixture : public AudioFixture {
protected:
    FrameFixture() : store_(Preferences::OpenInstance(data_.path())) {
        GameState::ResetInstanceForTesting();
        PublicStaticVars::Reset();
        for (const char* name : {"MainMenu", "Island", "Builder"}) {
            world_.scenes().Register(name, [](Scene& scene) {
                scene.CreateGameObject("UINavigation")->AddComponent<UINavigation>();
            });
        }
        GameObject* kept = CreateSceneLoaderObject(world_.scenes().keptScene());
        sceneLoader_ = kept->GetComponent<SceneLoader>();
        screen_ = kept->GetComponent<LoadingScreen>();
        LoadingScreen::LoadingComplete.Add(this, [this] {
            ++completions_;
            completedAt_ = world_.time();
        });
    }
    ~FrameFixture() override {
        LoadingScreen::LoadingComplete.Remove(this);
        GameState::ResetInstanceForTesting();
        PublicStaticVars::Reset();
    }

    void Open(const char* scene) { world_.scenes().LoadScene(scene); }
    bool IsLoaded(const char* scene) { return world_.scenes().IsLoaded(scene); }

    // Steps until the overlay has gone once more; returns the time it went.
    double StepUntilOverlayGone(double limit = 10.0) {
        const int before = completions_;
        return StepUntil([&] { return completions_ > before; }, limit);
    }

    // The back key, and the frames its press takes to reach the scene.
    void PressBack() {
        world_.Service<InputSystem>().BackKeyPressed();
        world_.StepFrames(2);
    }

    // The button of that name, or null (and a failure).
    Button* ButtonNamed(std::string_view name) const {
        GameObject* object = Named(name);
        EXPECT_NE(object, nullptr) << name;
        return object != nullptr ? object->GetComponent<Button>() : nullptr;
    }
    // A finger's tap at a screen point, and the frames its click takes to act.
    void TapAt(Vec2 point) {
        InputSystem& input = world_.Service<InputSystem>();
        input.InjectTouchDown(0, point);
        world_.Step();
        input.InjectTouchUp(0, point);
        world_.StepFrames(2);
    }
    // A tap at the middle of the shown UI element of that name.
    void TapUi(std::string_view name) {
        const GameObject* element = world_.Find(name);
        ASSERT_NE(element, nullptr) << name << " is not shown";
        TapAt(TouchDriver::UiCentre(*element));
    }

    bool Shown(const Ref<Image>& image) const { return image->gameObject().activeSelf(); }
    float Alpha(const Ref<Image>& image) const { return image->color.a; }

    TemporaryFolder data_;
    Preferences& store_;
    SceneLoader* sceneLoader_ = nullptr;
    LoadingScreen* screen_ = nullptr;
    int completions_ = 0;
    double completedAt_ = -1.0;
};

}  // namespace kivo::test
