#include "engine/input/touch_tracker.h"

#include <algorithm>

namespace kivo {
namespace {

// Events waiting in one frame; more only arrive in bursts and grow the queue once.
constexpr std::size_t kEventCapacity = 256;

bool IsFinished(TouchPhase phase) { return phase == TouchPhase::Ended || phase == TouchPhase::Canceled; }

}  // namespace

TouchTracker::TouchTracker() {
    events_.reserve(kEventCapacity);
    deferredFingers_.reserve(kEventCapacity);
}

void TouchTracker::Down(int fingerId, Vec2 position) { events_.push_back({EventKind::Down, fingerId, position}); }
void TouchTracker::Move(int fingerId, Vec2 position) { events_.push_back({EventKind::Move, fingerId, position}); }
void TouchTracker::Up(int fingerId, Vec2 position) { events_.push_back({EventKind::Up, fingerId, position}); }
void TouchTracker::Cancel(int fingerId) { events_.push_back({EventKind::Cancel, fingerId, Vec2(0.0f)}); }

void TouchTracker::NextFrame() {
    DropFinished();
    deferredFingers_.clear();
    for (int i = 0; i < count_; ++i) {
        tracked_[i] = Tracked{touches_[i].position, false};
        if (!multiTouch_ && i > 0) {
            touches_[i].phase = TouchPhase::Canceled;
            tracked_[i].changedPhase = true;
            deferredFingers_.push_back(touches_[i].fingerId);
        }
    }

    std::size_t kept = 0;
    for (std::size_t i = 0; i < events_.size(); ++i) {
        const RawEvent event = events_[i];
        if (!Deferred(event.fingerId) && Apply(event)) continue;
        if (!Deferred(event.fingerId)) deferredFingers_.push_back(event.fingerId);
        events_[kept++] = event;
    }
    events_.resize(kept);

    for (int i = 0; i < count_; ++i) {
        Touch& touch = touches_[i];
        const Tracked& tracked = tracked_[i];
        if (touch.phase == TouchPhase::Began && tracked.changedPhase) {
            touch.deltaPosition = Vec2(0.0f);
            continue;
        }
        touch.deltaPosition = touch.position - tracked.previousPosition;
        if (!tracked.changedPhase) {
            touch.phase = touch.deltaPosition == Vec2(0.0f) ? TouchPhase::Stationary : TouchPhase::Moved;
        }
    }
}

// False when the event would change the finger's phase a second time this
// frame: it then waits for the next frame, and so does every later event of
// that finger, to keep their order.
bool TouchTracker::Apply(const RawEvent& event) {
    const int index = IndexOf(event.fingerId);
    if (event.kind == EventKind::Down && index < 0) {
        if (count_ == kMaxTouches || (!multiTouch_ && count_ > 0)) return true;
        touches_[count_] = Touch{event.fingerId, TouchPhase::Began, event.position, Vec2(0.0f)};
        tracked_[count_] = Tracked{event.position, true};
        ++count_;
        return true;
    }
    if (index < 0) return true;  // a move or lift of a finger we never saw go down
    Touch& touch = touches_[index];
    Tracked& tracked = tracked_[index];
    if (event.kind == EventKind::Down || event.kind == EventKind::Move) {  // a repeated down reads as a move
        touch.position = event.position;
        return true;
    }
    if (tracked.changedPhase) return false;
    touch.phase = event.kind == EventKind::Up ? TouchPhase::Ended : TouchPhase::Canceled;
    if (event.kind == EventKind::Up) touch.position = event.position;
    tracked.changedPhase = true;
    deferredFingers_.push_back(event.fingerId);
    return true;
}

int TouchTracker::IndexOf(int fingerId) const {
    for (int i = 0; i < count_; ++i) {
        if (touches_[i].fingerId == fingerId) return i;
    }
    return -1;
}

bool TouchTracker::Deferred(int fingerId) const {
    return std::find(deferredFingers_.begin(), deferredFingers_.end(), fingerId) != deferredFingers_.end();
}

void TouchTracker::DropFinished() {
    int kept = 0;
    for (int i = 0; i < count_; ++i) {
        if (IsFinished(touches_[i].phase)) continue;
        touches_[kept++] = touches_[i];
    }
    count_ = kept;
}

}  // namespace kivo
