#pragma once

#include <array>
#include <span>
#include <vector>

#include "engine/input/touch.h"

namespace kivo {

// Turns raw down / move / up events into the touches of each frame. A finger
// changes phase at most once per frame: an up that arrives in the frame its
// down did (or a second down after an up) waits for the next frame, so every
// touch shows a Began frame and then an Ended frame.
class TouchTracker {
public:
    static constexpr int kMaxTouches = 10;

    TouchTracker();

    void Down(int fingerId, Vec2 position);
    void Move(int fingerId, Vec2 position);
    void Up(int fingerId, Vec2 position);
    void Cancel(int fingerId);

    // Off: only the first finger is tracked; fingers already down beyond it
    // end with one Canceled frame, and new ones are ignored until they lift.
    void SetMultiTouchEnabled(bool enabled) { multiTouch_ = enabled; }
    bool multiTouchEnabled() const { return multiTouch_; }

    // Applies the events since the last call and makes this frame's touches.
    void NextFrame();
    std::span<const Touch> touches() const { return {touches_.data(), static_cast<std::size_t>(count_)}; }

private:
    enum class EventKind { Down, Move, Up, Cancel };
    struct RawEvent {
        EventKind kind;
        int fingerId;
        Vec2 position;
    };
    struct Tracked {
        Vec2 previousPosition{0.0f};
        bool changedPhase = false;  // began, ended or was canceled this frame
    };

    bool Apply(const RawEvent& event);
    int IndexOf(int fingerId) const;
    void DropFinished();
    bool Deferred(int fingerId) const;

    std::array<Touch, kMaxTouches> touches_{};
    std::array<Tracked, kMaxTouches> tracked_{};
    int count_ = 0;
    std::vector<RawEvent> events_;
    std::vector<int> deferredFingers_;
    bool multiTouch_ = true;
};

}  // namespace kivo
