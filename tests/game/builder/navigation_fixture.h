#pragma once

#include <algorithm>
#include <string_view>

#include "engine/device/screen.h"
#include "engine/input/input_system.h"
#include "engine/render/camera.h"
#include "engine/ui/button.h"
#include "engine/ui/slider.h"
#include "game/builder/button_validation.h"
#include "game/builder/navigation_control.h"
#include "game/builder/pearl_interaction.h"
#include "game/frame/public_static_vars.h"
#include "tests/game/builder/builder_fixture.h"
#include "tests/game/builder/touch_driver.h"

namespace kivo::test {

// The builder's navigation in the real builder scene on a small free board, on a 1024 × 768
// screen (the canvas at scale 1): opened, its board built and still landing, so that zoom is set
// up and bead input is off until Land. The members are the scene's controls.
class NavigationFixture : public BuilderFixture {
protected:
    NavigationFixture() { Screen::SetSize(1024, 768); }
    ~NavigationFixture() override {
        Screen::SetOrientation(ScreenOrientation::LandscapeLeft);
        Screen::SetSize(1280, 800);
    }

    void OpenBuilder() {
        AddBoard("grid", CircleSvg(Grid(5, 3)));
        OpenBoard("grid.svg");
        StepUntilBuilt();
        nav_ = NavigationControl::Instance();
        beads_ = PearlInteraction::Instance();
        camera_ = Camera::main();
        bgCamera_ = nav_->bgCam.Get();
        background_ = nav_->background.Get();
        root_ = nav_->rootObj.Get();
        slider_ = nav_->zoomSlider.Get();
        materialButtons_ = nav_->Control(BuilderControl::materialButtons).object.Get();
        deleteAllPanel_ = nav_->Control(BuilderControl::deleteAllBtn).object.Get();
        undoBtns_ = Named("UndoButtons");
        deleteAll_ = Named("DeleteAllButton")->GetComponent<ButtonValidation>();
        backBtn_ = ButtonNamed("BackButton");
        zoomBtn_ = ButtonNamed("ZoomButton");
        lightBtn_ = ButtonNamed("LightButton");
        deleteBtn_ = ButtonNamed("DeleteButton");
        ironBtn_ = ButtonNamed("IronButton");
        exitBtn_ = ButtonNamed("ExitNavButton");
    }

    // The board's entry in one long frame: it has landed, and bead input and the zoom slider work.
    void Land() {
        world_.Step(3.0);
        StepUntilReady();
    }
    void EnterNavigation() {
        Tap(*zoomBtn_);
        Settle();
    }
    void Settle() { world_.StepSeconds(NavigationControl::kSlideSeconds + 2.0 / 60.0); }
    Vec3 Default(BuilderControl control) const { return nav_->Control(control).defaultPos; }
    Vec3 Rest(BuilderControl control) const { return nav_->Control(control).restPos; }

    void Tap(const Component& control) { TapAt(TouchDriver::UiCentre(control.gameObject())); }
    // The screen point at the centre of a UI element.
    static Vec2 ScreenPointOf(const Component& element) { return TouchDriver::UiCentre(element.gameObject()); }

    // Puts the slider at a value with a finger on its track.
    void SlideTo(float value, int finger = 5) {
        const auto corners = slider_->handleRect->parentRect()->GetWorldCorners();
        const Vec2 bottom = (Vec2(corners[0]) + Vec2(corners[3])) * 0.5f;
        const Vec2 top = (Vec2(corners[1]) + Vec2(corners[2])) * 0.5f;
        const Vec2 point = bottom + (top - bottom) * value;
        InputSystem& input = world_.Service<InputSystem>();
        input.InjectTouchDown(finger, point);
        world_.Step();
        input.InjectTouchUp(finger, point);
        world_.Step();
    }

    // One finger down at a screen point, moved to another over a few frames, optionally lifted.
    void Drag(Vec2 from, Vec2 to, int finger = 0, bool lift = true) {
        InputSystem& input = world_.Service<InputSystem>();
        input.InjectTouchDown(finger, from);
        world_.Step();
        constexpr int kSteps = 4;
        for (int step = 1; step <= kSteps; ++step) {
            input.InjectTouchMove(finger, from + (to - from) * (static_cast<float>(step) / kSteps));
            world_.Step();
        }
        if (lift) {
            input.InjectTouchUp(finger, to);
            world_.Step();
        }
    }

    // The world displacement under the finger at the board's depth for a move across the screen.
    Vec3 WorldMove(Vec2 from, Vec2 to) const {
        const float depth = -camera_->transform().localPosition().z;
        return camera_->ScreenToWorldPoint(Vec3(to, depth)) - camera_->ScreenToWorldPoint(Vec3(from, depth));
    }

    static Vec3 Pos(const Component* control) { return control->transform().localPosition(); }
    static Vec3 Pos(const GameObject* control) { return control->transform().localPosition(); }
    // The right edge of a control on the overlay canvas, in screen pixels.
    static float RightEdge(const Component* control) { return RightEdge(&control->gameObject()); }
    static float RightEdge(const GameObject* control) {
        float right = -1e9f;
        for (const Vec3& corner : AsRectTransform(&control->transform())->GetWorldCorners()) right = std::max(right, corner.x);
        return right;
    }

    // Beside the board, over the backdrop: no control, no peg.
    static constexpr Vec2 kMiddle{600.0f, 384.0f};

    Camera* camera_ = nullptr;
    Camera* bgCamera_ = nullptr;
    Transform* background_ = nullptr;
    Transform* root_ = nullptr;
    Button* backBtn_ = nullptr;
    Button* zoomBtn_ = nullptr;
    Button* lightBtn_ = nullptr;
    Button* deleteBtn_ = nullptr;
    Button* ironBtn_ = nullptr;
    Button* exitBtn_ = nullptr;
    Slider* slider_ = nullptr;
    GameObject* materialButtons_ = nullptr;
    // The delete-all button's confirmation, and the panel that holds both, which navigation moves.
    ButtonValidation* deleteAll_ = nullptr;
    GameObject* deleteAllPanel_ = nullptr;
    // The holder of the undo and redo buttons.
    GameObject* undoBtns_ = nullptr;
    PearlInteraction* beads_ = nullptr;
    NavigationControl* nav_ = nullptr;
};

}  // namespace kivo::test
