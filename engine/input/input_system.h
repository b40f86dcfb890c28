#pragma once

#include <array>
#include <cstdint>
#include <span>

#include "engine/core/world.h"
#include "engine/input/touch_tracker.h"

namespace kivo {

// The input of one world: raw events from the window (mouse, touchscreen,
// keys), the automation driver and tests go in at any time; at the start of
// each frame they become that frame's touches and key state.
class InputSystem : public WorldService {
public:
    // Runs before the UI event system, which follows these touches.
    static constexpr int kReadOrder = -100;

    explicit InputSystem(World& world);

    // Touches under finger ids of the caller's choosing (tests, automation).
    void InjectTouchDown(int fingerId, Vec2 position) { tracker_.Down(fingerId, position); }
    void InjectTouchMove(int fingerId, Vec2 position) { tracker_.Move(fingerId, position); }
    void InjectTouchUp(int fingerId, Vec2 position) { tracker_.Up(fingerId, position); }
    void InjectTouchCancel(int fingerId) { tracker_.Cancel(fingerId); }

    // The mouse is finger 0 while its button is held.
    void MouseButtonDown(Vec2 position);
    void MouseMove(Vec2 position);
    void MouseButtonUp(Vec2 position);

    // Touchscreen fingers by the device's ids; each gets the smallest free finger id.
    void DeviceFingerDown(std::int64_t deviceFingerId, Vec2 position);
    void DeviceFingerMove(std::int64_t deviceFingerId, Vec2 position);
    void DeviceFingerUp(std::int64_t deviceFingerId, Vec2 position);

    // The escape key and the platform's back button.
    void BackKeyPressed() { backKeyPending_ = true; }

    std::span<const Touch> touches() const { return tracker_.touches(); }
    bool backKeyDown() const { return backKeyDown_; }
    bool multiTouchEnabled() const { return tracker_.multiTouchEnabled(); }
    void SetMultiTouchEnabled(bool enabled) { tracker_.SetMultiTouchEnabled(enabled); }

    // Called at the frame's ReadInput phase.
    void ReadFrame();

private:
    struct DeviceFinger {
        std::int64_t deviceId = 0;
        int fingerId = -1;
    };

    int FingerIdOf(std::int64_t deviceFingerId) const;
    int SmallestFreeFingerId() const;
    void ReleaseDeviceFinger(std::int64_t deviceFingerId);

    TouchTracker tracker_;
    bool mouseHeld_ = false;
    std::array<DeviceFinger, TouchTracker::kMaxTouches> deviceFingers_{};
    bool backKeyPending_ = false;
    bool backKeyDown_ = false;
};

// The game's view of the current world's input.
namespace Input {
std::span<const Touch> GetTouches();
int touchCount();
bool multiTouchEnabled();
void SetMultiTouchEnabled(bool enabled);
// The back key went down in this frame.
bool GetBackKeyDown();
}  // namespace Input

}  // namespace kivo
