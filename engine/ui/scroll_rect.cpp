/*
 * Scrolls a content rectangle by dragging, gliding and springing back, with positions and limits
 * measured in the viewport's local space. A drag records where the finger and the content started,
 * and later drag events move the content relative to these. LateUpdate does the motion after
 * release, or measures the speed during a drag so that the content can glide on. OffsetFromBounds
 * supplies the correction at the ends for both paths. At the end of the frame a snapshot of view,
 * content and position is compared to decide whether listeners are told, and the same snapshot
 * serves the next speed measurement.
 */
#include "engine/ui/scroll_rect.h"

#include <cmath>

#include "engine/core/game_object.h"
#include "engine/core/world.h"

namespace kivo {
namespace {

constexpr float kSameSize = 1e-4f;
// Below this speed (units per second) a gliding or springing content stops.
constexpr float kRestSpeed = 1.0f;

// How far content pulled past its end by overStretch shows: less and less the further it is pulled.
float RubberDelta(float overStretch, float viewSize) {
    // The result approaches the view size but does not reach it. Pulling 100 past the end of a
    // view of 500 shows about 49.5.
    return (1.0f - 1.0f / (std::abs(overStretch) * 0.55f / viewSize + 1.0f)) * viewSize *
           (overStretch < 0 ? -1.0f : 1.0f);
}

// A critically damped spring from current to target, taking about smoothTime seconds.
float SmoothDamp(float current, float target, float& velocity, float smoothTime, float deltaTime) {
    // Keeps the division below from dividing by zero when the smoothing time is 0.
    smoothTime = std::max(0.0001f, smoothTime);
    const float omega = 2.0f / smoothTime;
    const float x = omega * deltaTime;
    const float decay = 1.0f / (1.0f + x + 0.48f * x * x + 0.235f * x * x * x);
    const float change = current - target;
    const float temp = (velocity + omega * change) * deltaTime;
    velocity = (velocity - omega * temp) * decay;
    float output = target + (change + temp) * decay;
    // True when the step has reached or passed the target from either side. Snapping to it and
    // dropping the speed prevents swinging past.
    if ((target - current > 0.0f) == (output > target)) {
        output = target;
        velocity = 0.0f;
    }
    return output;
}

}  // namespace

RectTransform* ScrollRect::View() const {
    if (RectTransform* view = viewport.Get()) return view;
    return AsRectTransform(&transform());
}

ScrollRect::Bounds ScrollRect::ViewBounds() const {
    const RectTransform* view = View();
    if (view == nullptr) return {};
    const Rect r = view->rect();
    return Bounds{r.min(), r.max()};
}

ScrollRect::Bounds ScrollRect::ContentBounds() const {
    const RectTransform* view = View();
    const RectTransform* area = content.Get();
    if (view == nullptr || area == nullptr) return ViewBounds();
    // Starts inside out, so the first corner sets both ends. Taking all four corners also covers
    // content that is rotated or scaled against the view.
    Bounds bounds{Vec2(INFINITY), Vec2(-INFINITY)};
    for (const Vec3& corner : area->GetWorldCorners()) {
        const Vec2 local(view->InverseTransformPoint(corner));
        bounds.min = glm::min(bounds.min, local);
        bounds.max = glm::max(bounds.max, local);
    }
    // Content smaller than the view counts as exactly as large, placed by its pivot.
    const Vec2 excess = glm::max(ViewBounds().size() - bounds.size(), Vec2(0.0f));
    // Content 300 high in a view of 500 with pivot y at 1 has all 200 added below, so it stays at
    // the top.
    bounds.min -= excess * area->pivot();
    bounds.max += excess * (Vec2(1.0f) - area->pivot());
    return bounds;
}

Vec2 ScrollRect::ContentPosition() const {
    const RectTransform* view = View();
    const RectTransform* area = content.Get();
    if (view == nullptr || area == nullptr) return Vec2(0.0f);
    return Vec2(view->InverseTransformPoint(area->position()));
}

float ScrollRect::NormalizedPosition(int axis) const {
    const Bounds view = ViewBounds();
    const Bounds bounds = ContentBounds();
    const float hidden = bounds.size()[axis] - view.size()[axis];
    // With nothing hidden there is no range to divide by, so the answer is one end or the other.
    if (hidden <= kSameSize) return view.min[axis] > bounds.min[axis] + kSameSize ? 1.0f : 0.0f;
    // A view starting at 0 and 500 wide, over content starting at -100 and 700 wide, hides 200 and
    // gives 0.5.
    return (view.min[axis] - bounds.min[axis]) / hidden;
}

Vec2 ScrollRect::normalizedPosition() const { return {NormalizedPosition(0), NormalizedPosition(1)}; }

void ScrollRect::SetNormalizedPosition(Vec2 position) {
    SetNormalizedPosition(0, position.x);
    SetNormalizedPosition(1, position.y);
}

void ScrollRect::SetNormalizedPosition(int axis, float position) {
    const Bounds view = ViewBounds();
    const Bounds bounds = ContentBounds();
    const float hidden = bounds.size()[axis] - view.size()[axis];
    Vec2 delta(0.0f);
    // The inverse of the getter: with the content's edge at -100 and 200 hidden, position 1 needs
    // a shift of -100, which takes the edge to -200.
    delta[axis] = view.min[axis] - position * hidden - bounds.min[axis];
    if (std::abs(delta[axis]) <= 0.01f) return;
    MoveContent(delta, true);
    velocity_[axis] = 0.0f;
}

// Returns the shift that would close a gap between content and view edge after a move by delta, or
// zero if there is none. ContentBounds is at least as large as the view, so an axis has a gap at
// one end at most. For a view from 0 to 500 and content from -200 to 500, a delta of -50 leaves a
// gap on the right and returns 50.
Vec2 ScrollRect::OffsetFromBounds(Vec2 delta) const {
    Vec2 offset(0.0f);
    if (movementType == ScrollMovement::Unrestricted) return offset;
    const Bounds view = ViewBounds();
    Bounds bounds = ContentBounds();
    bounds.min += delta;
    bounds.max += delta;
    if (horizontal) {
        if (bounds.min.x > view.min.x) {
            offset.x = view.min.x - bounds.min.x;
        } else if (bounds.max.x < view.max.x) {
            offset.x = view.max.x - bounds.max.x;
        }
    }
    if (vertical) {
        if (bounds.max.y < view.max.y) {
            offset.y = view.max.y - bounds.max.y;
        } else if (bounds.min.y > view.min.y) {
            offset.y = view.min.y - bounds.min.y;
        }
    }
    return offset;
}

void ScrollRect::MoveContent(Vec2 delta, bool anyAxis) {
    if (!anyAxis) {
        if (!horizontal) delta.x = 0.0f;
        if (!vertical) delta.y = 0.0f;
    }
    RectTransform* view = View();
    RectTransform* area = content.Get();
    if (view == nullptr || area == nullptr || delta == Vec2(0.0f)) return;
    // The step is added in view space and converted back to world space, so scaling or rotation of
    // the canvas does not distort it.
    const Vec3 local = view->InverseTransformPoint(area->position());
    area->SetPosition(view->TransformPoint(local + Vec3(delta, 0.0f)));
}

bool ScrollRect::PointerInView(Vec2 screenPosition, Vec2& local) const {
    const RectTransform* view = View();
    return view != nullptr && view->ScreenPointToLocalPoint(screenPosition, local);
}

// Putting a finger down stops a glide, even if no drag follows.
void ScrollRect::OnInitializePotentialDrag(PointerEventData&) { velocity_ = Vec2(0.0f); }

void ScrollRect::OnBeginDrag(const PointerEventData& event) {
    // Fills in pointerStart_ as well. If it fails, dragging_ stays false and later drag events are
    // ignored.
    if (content == nullptr || !PointerInView(event.position, pointerStart_)) return;
    contentStart_ = ContentPosition();
    dragging_ = true;
}

void ScrollRect::OnDrag(const PointerEventData& event) {
    Vec2 pointer;
    if (!dragging_ || !PointerInView(event.position, pointer)) return;
    const Vec2 current = ContentPosition();
    // Measured from the start of the drag, not from the last event, so errors and the rubber
    // effect do not add up.
    Vec2 target = contentStart_ + (pointer - pointerStart_);
    const Vec2 offset = OffsetFromBounds(target - current);
    target += offset;
    if (movementType == ScrollMovement::Elastic) {
        const Vec2 viewSize = ViewBounds().size();
        for (int axis = 0; axis < 2; ++axis) {
            // The target now sits at the end of the range, and this lets part of the pull show
            // again. An offset of -100 with a view of 500 leaves the content about 49.5 past the
            // end.
            if (offset[axis] != 0.0f) target[axis] -= RubberDelta(offset[axis], viewSize[axis]);
        }
    }
    MoveContent(target - current, false);
}

void ScrollRect::OnEndDrag(const PointerEventData&) { dragging_ = false; }

// Without a first snapshot, the next LateUpdate would compare against stale values.
void ScrollRect::OnEnable() { RememberState(); }

void ScrollRect::OnDisable() {
    dragging_ = false;
    velocity_ = Vec2(0.0f);
}

void ScrollRect::LateUpdate() {
    if (content == nullptr) return;
    const float deltaTime = gameObject().world().deltaTime();
    // The drag speed below is divided by this time.
    if (deltaTime <= 0.0f) return;
    const Vec2 offset = OffsetFromBounds(Vec2(0.0f));
    if (!dragging_ && (offset != Vec2(0.0f) || velocity_ != Vec2(0.0f))) {
        const Vec2 position = ContentPosition();
        Vec2 target = position;
        for (int axis = 0; axis < 2; ++axis) {
            if (movementType == ScrollMovement::Elastic && offset[axis] != 0.0f) {
                target[axis] =
                    SmoothDamp(position[axis], position[axis] + offset[axis], velocity_[axis], elasticity, deltaTime);
                if (std::abs(velocity_[axis]) < kRestSpeed) velocity_[axis] = 0.0f;
            } else if (inertia) {
                // The power makes the slowdown independent of the frame rate: at 0.135, half a
                // second leaves about 0.37 of the speed.
                velocity_[axis] *= std::pow(decelerationRate, deltaTime);
                if (std::abs(velocity_[axis]) < kRestSpeed) velocity_[axis] = 0.0f;
                target[axis] += velocity_[axis] * deltaTime;
            } else {
                velocity_[axis] = 0.0f;
            }
        }
        // Cuts the glide back to the end of the range before the content is moved.
        if (movementType == ScrollMovement::Clamped) target += OffsetFromBounds(target - position);
        MoveContent(target - position, false);
    }
    if (dragging_ && inertia) {
        // Must run before RememberState overwrites the previous position, or the speed would come
        // out as zero.
        const Vec2 dragVelocity = (ContentPosition() - previousPosition_) / deltaTime;
        // Smooths out uneven finger movement. A frame of 0.02 seconds takes over a fifth of the
        // new speed, and one of 0.1 seconds or more takes all of it.
        velocity_ = glm::mix(velocity_, dragVelocity, std::min(deltaTime * 10.0f, 1.0f));
    }
    if (ViewBounds() != previousView_ || ContentBounds() != previousContent_ ||
        ContentPosition() != previousPosition_) {
        // Taken before the listeners run, so content moved by a listener differs from the snapshot
        // and is reported in the next frame.
        RememberState();
        onValueChanged.Invoke(normalizedPosition());
    }
}

void ScrollRect::RememberState() {
    previousView_ = ViewBounds();
    previousContent_ = ContentBounds();
    previousPosition_ = ContentPosition();
}

}  // namespace kivo
