#pragma once

#include <algorithm>
#include <string>

#include "engine/render/camera.h"
#include "engine/ui/slider.h"
#include "game/builder/navigation_control.h"
#include "game/builder/pearl_interaction.h"
#include "game/builder/pearl_interaction_override.h"
#include "game/frame/public_static_vars.h"
#include "tests/game/builder/panels_fixture.h"

namespace kivo::test {

// The builder's navigation controls as the scene lays them out: the main and background
// cameras at the scene's start, the board root and the backdrop, the left column of buttons
// (back, zoom, light, delete, delete all), the iron button, the vertical zoom slider, the exit
// button and the palette's corner, each control guarded against the board; and the controller
// with bead input and navigation. Bound as in the scene: the zoom button enters navigation
// mode, the exit button leaves it.
class NavigationFixture : public PanelsFixture {
protected:
    static constexpr Vec3 kCameraStart{-2.87f, -3.97f, -2.35f};
    static constexpr float kFieldOfView = 40.0f;

    ~NavigationFixture() override {
        PublicStaticVars::hasNotch = false;
        Screen::SetOrientation(ScreenOrientation::LandscapeLeft);
    }

    // Board loading sets zoom up at its start, from the camera's place before the plate moves it.
    void OpenBuilder() {
        Open([this](Scene& scene) { BuildNavigation(scene); });
        nav_->InitZoom(camera_->transform().localPosition());
    }

    void BuildNavigation(Scene& scene) {
        GameObject* cameraObject = scene.CreateGameObject("Main Camera");
        cameraObject->transform().SetLocalPosition(kCameraStart);
        camera_ = cameraObject->AddComponent<Camera>();
        camera_->isMain = true;
        camera_->fieldOfView = kFieldOfView;
        GameObject* bgCameraObject = scene.CreateGameObject("Background Camera");
        bgCameraObject->transform().SetLocalPosition(kCameraStart);
        bgCamera_ = bgCameraObject->AddComponent<Camera>();
        bgCamera_->fieldOfView = kFieldOfView;
        background_ = &scene.CreateGameObject("Background")->transform();
        root_ = &scene.CreateGameObject("Root")->transform();

        backBtn_ = AddButton(scene, "BackButton", {0.0f, 1.0f}, {70.0f, -70.0f});
        zoomBtn_ = AddButton(scene, "ZoomButton", {0.0f, 0.5f}, {70.0f, 165.0f});
        lightBtn_ = AddButton(scene, "LightButton", {0.0f, 0.5f}, {70.0f, 55.0f});
        deleteBtn_ = AddButton(scene, "DeleteButton", {0.0f, 0.5f}, {70.0f, -55.0f});
        RectTransform& ironHolder = AddRect(scene, "IronButtonHolder", canvas_);
        ironHolder.SetAnchors(Vec2(0.0f), Vec2(0.0f));
        ironBtn_ = AddButton(scene, "IronButton", {0.5f, 0.5f}, {70.0f, 70.0f}, &ironHolder);
        exitBtn_ = AddButton(scene, "ExitNavButton", {0.0f, 0.5f}, {75.0f, 280.0f});
        AddSlider(scene);
        RectTransform& corner = AddRect(scene, "MaterialButtons", canvas_);
        corner.SetAnchors({1.0f, 0.0f}, {1.0f, 0.0f});
        corner.SetSizeDelta(Vec2(0.0f));
        materialButtons_ = &corner.gameObject();
        for (Component* guarded : {static_cast<Component*>(backBtn_), static_cast<Component*>(zoomBtn_),
                                   static_cast<Component*>(lightBtn_), static_cast<Component*>(deleteBtn_),
                                   static_cast<Component*>(ironBtn_), static_cast<Component*>(exitBtn_),
                                   static_cast<Component*>(slider_), static_cast<Component*>(deleteAll_.mainButton)}) {
            guarded->gameObject().AddComponent<PearlInteractionOverride>();
        }

        GameObject* controller = scene.CreateGameObject("BuilderController");
        beads_ = controller->AddComponent<PearlInteraction>();
        beads_->rootObj = root_;
        nav_ = controller->AddComponent<NavigationControl>();
        nav_->bgCam = bgCamera_;
        nav_->rootObj = root_;
        nav_->background = background_;
        nav_->canvas = canvas_->gameObject().GetComponent<Canvas>();
        nav_->zoomSlider = slider_;
        nav_->Control(BuilderControl::materialButtons).object = materialButtons_;
        nav_->Control(BuilderControl::backBtn).object = &backBtn_->gameObject();
        nav_->Control(BuilderControl::zoomBtn).object = &zoomBtn_->gameObject();
        nav_->Control(BuilderControl::lightBtn).object = &lightBtn_->gameObject();
        nav_->Control(BuilderControl::deleteBtn).object = &deleteBtn_->gameObject();
        nav_->Control(BuilderControl::deleteAllBtn).object = &deleteAll_.validation->gameObject();
        nav_->Control(BuilderControl::ironingBtn).object = &ironBtn_->gameObject();
        nav_->Control(BuilderControl::exitNavBtn).object = &exitBtn_->gameObject();
        NavigationControl* nav = nav_;
        zoomBtn_->onClick.AddListener([nav] { nav->DisplayNavigationUI(); });
        exitBtn_->onClick.AddListener([nav] { nav->HideNavigationUI(); });
    }

    Button* AddButton(Scene& scene, const std::string& name, Vec2 anchor, Vec2 position,
                      RectTransform* parent = nullptr) {
        Image* image = AddImage(scene, name, parent != nullptr ? *parent : *canvas_, {100.0f, 100.0f});
        image->rectTransform()->SetAnchors(anchor, anchor);
        image->rectTransform()->SetAnchoredPosition(position);
        return image->gameObject().AddComponent<Button>();
    }

    void AddSlider(Scene& scene) {
        Image* track = AddImage(scene, "ZoomSlider", *canvas_, {56.0f, 440.0f});
        track->rectTransform()->SetAnchors({0.0f, 0.5f}, {0.0f, 0.5f});
        track->rectTransform()->SetAnchoredPosition({80.0f, 0.0f});
        slider_ = track->gameObject().AddComponent<Slider>();
        slider_->direction = SliderDirection::BottomToTop;
        handleArea_ = &AddRect(scene, "Handle Slide Area", track->rectTransform());
        handleArea_->SetAnchors(Vec2(0.0f), Vec2(1.0f));
        handleArea_->SetSizeDelta({0.0f, -60.0f});
        Image* handle = AddImage(scene, "Handle", *handleArea_, {80.0f, 80.0f});
        slider_->handleRect = handle->rectTransform();
    }

    // The board has landed: bead input and the zoom slider work.
    void Land() {
        beads_->EnableInput();
        world_.Step();
    }
    void EnterNavigation() {
        Tap(*zoomBtn_);
        Settle();
    }
    void Settle() { world_.StepSeconds(NavigationControl::kSlideSeconds + 2.0 / 60.0); }
    Vec3 Default(BuilderControl control) const { return nav_->Control(control).defaultPos; }
    Vec3 Rest(BuilderControl control) const { return nav_->Control(control).restPos; }

    // Puts the slider at a value with a finger on its track.
    void SlideTo(float value, int finger = 5) {
        const auto corners = handleArea_->GetWorldCorners();
        const Vec2 point(corners[0].x + 28.0f, corners[0].y + value * (corners[1].y - corners[0].y));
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
    // The right edge of a control on the overlay canvas, in screen pixels.
    static float RightEdge(const Component* control) {
        float right = -1e9f;
        for (const Vec3& corner : AsRectTransform(&control->transform())->GetWorldCorners()) right = std::max(right, corner.x);
        return right;
    }
    static Vec3 Pos(const GameObject* control) { return control->transform().localPosition(); }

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
    RectTransform* handleArea_ = nullptr;
    GameObject* materialButtons_ = nullptr;
    PearlInteraction* beads_ = nullptr;
    NavigationControl* nav_ = nullptr;
};

}  // namespace kivo::test
