#pragma once

#include <array>
#include <vector>

#include "engine/core/world.h"
#include "engine/input/touch_tracker.h"
#include "engine/ui/pointer_events.h"

namespace kivo {

class Canvas;
class CanvasUpdater;
class Image;
class InputSystem;

// One UI element under a screen point.
struct RaycastResult {
    GameObject* gameObject = nullptr;  // valid in the frame of the query
    Image* graphic = nullptr;
    Canvas* canvas = nullptr;
};

// Finds the UI elements under screen points and turns the touches of each
// frame into pointer events: down, up and click (a press and a release over
// the same handler), and drags. Events are sent at the start of the frame,
// before any Update, so a control pressed in a frame has had its say before
// the game handles the same touch.
class EventSystem : public WorldService {
public:
    static constexpr int kReadOrder = 0;  // after the input and the canvas updates
    // How far a finger moves before a press becomes a drag.
    float pixelDragThreshold = 10.0f;

    explicit EventSystem(World& world);

    static EventSystem& current();

    // Every enabled image that is a raycast target under the point, topmost first.
    // Reuses the vector, so a caller that keeps it allocates nothing.
    void RaycastAll(Vec2 screenPosition, std::vector<RaycastResult>& results);

    // The control that a tap at the point would click now: the nearest click handler at or above
    // the topmost element under it; none when nothing there takes clicks.
    GameObject* ClickTargetAt(Vec2 screenPosition);

    // Runs at the frame's ReadInput phase.
    void ProcessTouches();

private:
    struct Pointer {
        bool inUse = false;
        PointerEventData data;
        Ref<GameObject> press;
        Ref<GameObject> drag;
        bool dragging = false;
        bool eligibleForClick = false;
    };

    Pointer* PointerFor(int fingerId, bool create);
    GameObject* TopmostUnder(Vec2 screenPosition);
    void Visit(Transform& node, Vec3 origin, Vec3 direction, Canvas& canvas, std::vector<RaycastResult>& results);
    void Press(Pointer& pointer);
    void Move(Pointer& pointer);
    void Release(Pointer& pointer, bool canceled);

    InputSystem& input_;
    CanvasUpdater& canvases_;
    std::array<Pointer, TouchTracker::kMaxTouches> pointers_{};
    std::vector<RaycastResult> scratch_;
};

}  // namespace kivo
