#pragma once

#include <vector>

#include "engine/core/world.h"
#include "engine/input/input_system.h"
#include "engine/ui/rect_transform.h"

namespace kivo::test {

// A finger on the screen of a world, one frame per step: down, moves and up at screen points.
class TouchDriver {
public:
    explicit TouchDriver(World& world) : world_(world) {}

    void Down(Vec2 point, int finger = 0) {
        input().InjectTouchDown(finger, point);
        world_.Step();
    }
    void Move(Vec2 point, int finger = 0) {
        input().InjectTouchMove(finger, point);
        world_.Step();
    }
    void Up(Vec2 point, int finger = 0) {
        input().InjectTouchUp(finger, point);
        world_.Step();
    }
    void Tap(Vec2 point, int finger = 0) {
        Down(point, finger);
        Up(point, finger);
    }
    // A tap at the middle of a UI element.
    void TapUi(const GameObject& element) { Tap(UiCentre(element)); }
    static Vec2 UiCentre(const GameObject& element) {
        const auto corners = AsRectTransform(&element.transform())->GetWorldCorners();
        return Vec2((corners[0] + corners[2]) * 0.5f);
    }
    // Goes down at the first point, rests a frame over each of the others and lifts at the last.
    void Swipe(const std::vector<Vec2>& points) {
        Down(points.front());
        for (std::size_t i = 1; i < points.size(); ++i) Move(points[i]);
        Up(points.back());
    }
    // Carries the finger from one point to the other in even steps, then lifts it there.
    void Drag(Vec2 from, Vec2 to, int steps = 8) {
        Down(from);
        for (int step = 1; step <= steps; ++step) Move(from + (to - from) * (static_cast<float>(step) / steps));
        Up(to);
    }

private:
    InputSystem& input() { return world_.Service<InputSystem>(); }

    World& world_;
};

}  // namespace kivo::test
