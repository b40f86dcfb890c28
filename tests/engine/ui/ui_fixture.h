#pragma once

#include <string>

#include <gtest/gtest.h>

#include "engine/core/world.h"
#include "engine/device/screen.h"
#include "engine/input/input_system.h"
#include "engine/ui/canvas.h"
#include "engine/ui/event_system.h"
#include "engine/ui/image.h"

namespace kivo::test {

// A world with a 1024 x 768 screen and one canvas at scale 1, so canvas
// units are screen pixels, with helpers to build UI and touch it.
class UiFixture : public ::testing::Test {
protected:
    static constexpr int kScreenWidth = 1024;
    static constexpr int kScreenHeight = 768;

    UiFixture() {
        Screen::SetSize(kScreenWidth, kScreenHeight);
        canvas = MakeCanvas("Canvas", 0);
    }
    ~UiFixture() override { Screen::SetSize(1280, 800); }

    Canvas* MakeCanvas(const std::string& name, int sortingOrder) {
        GameObject* object = world.CreateGameObject(scene(), name, std::make_unique<RectTransform>(), nullptr);
        auto* made = object->AddComponent<Canvas>();
        made->sortingOrder = sortingOrder;
        made->UpdateGeometry();
        return made;
    }

    // A rectangle of the given size whose centre sits at the given point of its parent's centre.
    RectTransform& MakeRect(const std::string& name, Transform& parent, Vec2 center, Vec2 size) {
        GameObject* object = world.CreateGameObject(scene(), name, std::make_unique<RectTransform>(), &parent);
        auto& rect = static_cast<RectTransform&>(object->transform());
        rect.SetSizeDelta(size);
        rect.SetAnchoredPosition(center);
        return rect;
    }

    // As MakeRect, with an image that touches hit.
    Image& MakeImage(const std::string& name, Transform& parent, Vec2 center, Vec2 size) {
        return *MakeRect(name, parent, center, size).gameObject().AddComponent<Image>();
    }

    RectTransform& root() { return *canvas->rectTransform(); }
    Scene& scene() {
        Scene* active = world.scenes().activeScene();
        return active != nullptr ? *active : world.scenes().keptScene();
    }

    // Screen pixels of a point given relative to the screen's centre.
    static Vec2 Screen(Vec2 fromCenter) { return Vec2(kScreenWidth / 2.0f, kScreenHeight / 2.0f) + fromCenter; }

    void Down(Vec2 fromCenter, int finger = 0) { input.InjectTouchDown(finger, Screen(fromCenter)); }
    void MoveTo(Vec2 fromCenter, int finger = 0) { input.InjectTouchMove(finger, Screen(fromCenter)); }
    void Up(Vec2 fromCenter, int finger = 0) { input.InjectTouchUp(finger, Screen(fromCenter)); }
    void Tap(Vec2 fromCenter) {
        Down(fromCenter);
        world.Step();
        Up(fromCenter);
        world.Step();
    }

    std::vector<std::string> NamesUnder(Vec2 fromCenter) {
        std::vector<RaycastResult> results;
        EventSystem::current().RaycastAll(Screen(fromCenter), results);
        std::vector<std::string> names;
        for (const RaycastResult& result : results) names.push_back(result.gameObject->name());
        return names;
    }

    World world;
    InputSystem& input = world.Service<InputSystem>();
    Canvas* canvas = nullptr;
};

}  // namespace kivo::test
