/*
 * Gathers mouse, touchscreen and back key events and makes them visible frame by frame. Events go
 * to the tracker as they arrive, under small finger ids assigned here, and ReadFrame, run by the
 * world in its ReadInput phase, moves the tracker and the back key on to the next frame. The
 * functions in namespace Input read the result from the current world.
 */
#include "engine/input/input_system.h"

namespace kivo {
namespace {

constexpr int kMouseFingerId = 0;

}  // namespace

InputSystem::InputSystem(World& world) {
    // The callback holds this pointer, so the system must stay at its address for as long as the
    // world may run the phase.
    world.OnPhase(FramePhase::ReadInput, kReadOrder, [this] { ReadFrame(); });
}

void InputSystem::ReadFrame() {
    tracker_.NextFrame();
    // A press waits in backKeyPending_ until the next frame, shows for that one frame and is then
    // gone. Several presses between two frames count as one.
    backKeyDown_ = backKeyPending_;
    backKeyPending_ = false;
}

void InputSystem::MouseButtonDown(Vec2 position) {
    if (mouseHeld_) return;
    mouseHeld_ = true;
    tracker_.Down(kMouseFingerId, position);
}

void InputSystem::MouseMove(Vec2 position) {
    if (mouseHeld_) tracker_.Move(kMouseFingerId, position);
}

void InputSystem::MouseButtonUp(Vec2 position) {
    if (!mouseHeld_) return;
    mouseHeld_ = false;
    tracker_.Up(kMouseFingerId, position);
}

void InputSystem::DeviceFingerDown(std::int64_t deviceFingerId, Vec2 position) {
    // A second down for a finger that is already held is ignored, so one device finger never
    // occupies two slots.
    if (FingerIdOf(deviceFingerId) >= 0) return;
    const int fingerId = SmallestFreeFingerId();
    for (DeviceFinger& slot : deviceFingers_) {
        // If every slot is taken, the loop ends without a down event. The finger then has no id,
        // and its later moves and up are ignored too.
        if (slot.fingerId >= 0) continue;
        slot = DeviceFinger{deviceFingerId, fingerId};
        tracker_.Down(fingerId, position);
        return;
    }
}

void InputSystem::DeviceFingerMove(std::int64_t deviceFingerId, Vec2 position) {
    const int fingerId = FingerIdOf(deviceFingerId);
    if (fingerId >= 0) tracker_.Move(fingerId, position);
}

void InputSystem::DeviceFingerUp(std::int64_t deviceFingerId, Vec2 position) {
    const int fingerId = FingerIdOf(deviceFingerId);
    if (fingerId < 0) return;
    tracker_.Up(fingerId, position);
    ReleaseDeviceFinger(deviceFingerId);
}

int InputSystem::FingerIdOf(std::int64_t deviceFingerId) const {
    for (const DeviceFinger& slot : deviceFingers_) {
        // The test of fingerId is needed because a free slot has deviceId 0, which could otherwise
        // match a device finger numbered 0.
        if (slot.fingerId >= 0 && slot.deviceId == deviceFingerId) return slot.fingerId;
    }
    return -1;
}

int InputSystem::SmallestFreeFingerId() const {
    // With the mouse held and device fingers on 1 and 3, this gives 2. The search ends because
    // only the mouse and a fixed number of slots can take ids.
    for (int candidate = 0;; ++candidate) {
        bool taken = mouseHeld_ && candidate == kMouseFingerId;
        for (const DeviceFinger& slot : deviceFingers_) taken = taken || slot.fingerId == candidate;
        if (!taken) return candidate;
    }
}

void InputSystem::ReleaseDeviceFinger(std::int64_t deviceFingerId) {
    for (DeviceFinger& slot : deviceFingers_) {
        if (slot.fingerId >= 0 && slot.deviceId == deviceFingerId) slot = DeviceFinger{};
    }
}

namespace Input {

namespace {
// Looked up on every call, so the functions below follow a change of the current world.
InputSystem& Current() { return World::Current().Service<InputSystem>(); }
}  // namespace

std::span<const Touch> GetTouches() { return Current().touches(); }
int touchCount() { return static_cast<int>(Current().touches().size()); }
bool multiTouchEnabled() { return Current().multiTouchEnabled(); }
void SetMultiTouchEnabled(bool enabled) { Current().SetMultiTouchEnabled(enabled); }
bool GetBackKeyDown() { return Current().backKeyDown(); }

}  // namespace Input

}  // namespace kivo
