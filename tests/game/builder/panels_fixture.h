/*
 * Builds a scene with two confirmation panels and drives them with injected touches, so a tap
 * passes through the input system and the buttons' click listeners before it reaches
 * ButtonValidation. A test calls Open first: it registers the scene, loads it and runs one frame,
 * and Build fills canvas_ and both Panel members on the way. Until then their pointers are null
 * and Tap has no element to aim at.
 */
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "engine/device/screen.h"
#include "engine/input/input_system.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "game/builder/button_validation.h"
#include "game/builder/extend_listener.h"
#include "tests/game/audio/audio_fixture.h"

namespace kivo::test {

// The builder's confirmation panels as the scene lays them out: a main button with its strip
// and confirmation button beside it, on a 1024 x 768 canvas at scale 1 (canvas units are
// screen pixels), with the scene's ExtendListener and the kept audio object.
class PanelsFixture : public AudioFixture {
protected:
    // Plain pointers into objects created in the scene; only the count belongs to the struct. A
    // click listener holds a reference to it, so a Panel has to stay at its address while the
    // scene lives.
    struct Panel {
        ButtonValidation* validation = nullptr;
        Button* mainButton = nullptr;
        Button* confirm = nullptr;
        Image* strip = nullptr;
        int confirmations = 0;
    };

    PanelsFixture() { Screen::SetSize(1024, 768); }

    // Builds the scene, with more of the builder where a test needs it, and runs its first frame.
    void Open(std::function<void(Scene&)> more = nullptr) {
        // The callback takes its own copy of more, so it does not depend on the lifetime of Open's
        // parameter.
        world_.scenes().Register("Builder", [this, more](Scene& scene) {
            Build(scene);
            // Runs after Build, so the extra objects can hang from canvas_ and refer to both
            // panels.
            if (more) more(scene);
        });
        world_.scenes().LoadScene("Builder");
        world_.Step();
    }

    static RectTransform& AddRect(Scene& scene, const std::string& name, Transform* parent) {
        GameObject* object = scene.CreateGameObject(name, std::make_unique<RectTransform>(), parent);
        // The cast holds because the object was created with a RectTransform just above.
        return static_cast<RectTransform&>(object->transform());
    }
    static Image* AddImage(Scene& scene, const std::string& name, Transform& parent, Vec2 size) {
        Image* image = AddRect(scene, name, &parent).gameObject().AddComponent<Image>();
        image->rectTransform()->SetSizeDelta(size);
        image->SetSprite(std::make_shared<Sprite>());
        return image;
    }

    void Build(Scene& scene) {
        RectTransform& canvasRect = AddRect(scene, "Canvas", nullptr);
        canvasRect.gameObject().AddComponent<Canvas>();
        // Must be set before the AddPanel calls, which use it as the parent of their holders.
        canvas_ = &canvasRect;
        scene.CreateGameObject("ExtendListener")->AddComponent<ExtendListener>();
        AddPanel(scene, "DeleteAll", {70.0f, 220.0f}, deleteAll_);
        AddPanel(scene, "Second", {70.0f, 500.0f}, second_);
    }

    void AddPanel(Scene& scene, const std::string& name, Vec2 position, Panel& panel) {
        RectTransform& holder = AddRect(scene, name + "Panel", canvas_);
        // With both anchors at zero, the position counts from the canvas's lower left corner. The
        // panels stand at heights 220 and 500, so 280 units separate them and their 100-unit
        // buttons cannot overlap.
        holder.SetAnchors(Vec2(0.0f), Vec2(0.0f));
        holder.SetSizeDelta({100.0f, 100.0f});
        holder.SetAnchoredPosition(position);
        panel.strip = AddImage(scene, name + "Strip", holder, {81.0f, 79.0f});
        // The pivot on the left edge fixes that edge at -40 whatever the width; at 81 wide the
        // right edge lies at 41.
        panel.strip->rectTransform()->SetPivot({0.0f, 0.5f});
        panel.strip->rectTransform()->SetAnchoredPosition({-40.0f, 0.0f});
        Image* confirmImage = AddImage(scene, name + "Confirm", holder, {70.0f, 70.0f});
        panel.confirm = confirmImage->gameObject().AddComponent<Button>();
        panel.confirm->onClick.AddListener([&panel] { ++panel.confirmations; });
        Image* mainImage = AddImage(scene, name + "Button", holder, {100.0f, 100.0f});
        panel.mainButton = mainImage->gameObject().AddComponent<Button>();

        panel.validation = holder.gameObject().AddComponent<ButtonValidation>();
        panel.validation->targetImage = mainImage;
        panel.validation->downSprite = std::make_shared<Sprite>();
        panel.validation->validationBG = panel.strip;
        panel.validation->validationBtn = &confirmImage->gameObject();
        ButtonValidation* validation = panel.validation;
        // The main button calls DoExtension itself, so a test only has to tap it.
        panel.mainButton->onClick.AddListener([validation] { validation->DoExtension(); });
    }

    // The screen point at the centre of a UI element.
    static Vec2 ScreenPointOf(const Component& element) { return Vec2(element.transform().position()); }

    void Tap(const Component& element, int finger = 0) {
        // Taken once, so the finger lifts where it touched down even if the element moves in the
        // frame between. Press and release each get a frame of their own.
        const Vec2 point = ScreenPointOf(element);
        world_.Service<InputSystem>().InjectTouchDown(finger, point);
        world_.Step();
        world_.Service<InputSystem>().InjectTouchUp(finger, point);
        world_.Step();
    }

    RectTransform* canvas_ = nullptr;
    Panel deleteAll_;
    Panel second_;
};

}  // namespace kivo::test
