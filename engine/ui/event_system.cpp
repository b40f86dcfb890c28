/*
 * Turns the touches of each frame into pointer, click and drag events on UI objects.
 * ProcessTouches gives each finger a pointer slot when it goes down and passes its later phases to
 * Move and Release. Targets come from a ray cast through the screen-space canvases, then a walk up
 * the parents to the nearest object with a fitting handler. The slot carries the pressed and
 * dragged objects from frame to frame, so a finger's events depend on what its press found.
 */
#include "engine/ui/event_system.h"

#include <cmath>

#include "engine/input/input_system.h"
#include "engine/ui/canvas.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/canvas_updater.h"
#include "engine/ui/final_component.h"
#include "engine/ui/image.h"

namespace kivo {
namespace {

// Room for the elements under one point; a deeper pile grows it once.
constexpr std::size_t kResultCapacity = 256;

template <class Handler>
bool HasEnabledHandler(const GameObject& object) {
    for (const auto& component : object.components()) {
        if (dynamic_cast<Handler*>(component.get()) == nullptr) continue;
        // A handler that is not a Behaviour has no enabled state, so it counts as enabled.
        const auto* behaviour = dynamic_cast<const Behaviour*>(component.get());
        if (behaviour == nullptr || behaviour->isActiveAndEnabled()) return true;
    }
    return false;
}

// The touched object or the nearest of its parents that handles the event.
template <class Handler>
GameObject* HandlerFor(GameObject* touched) {
    // An object whose handlers are all disabled does not end the search; the event goes on to its
    // parents.
    for (Transform* t = touched != nullptr ? &touched->transform() : nullptr; t != nullptr; t = t->parent()) {
        if (HasEnabledHandler<Handler>(t->gameObject())) return &t->gameObject();
    }
    return nullptr;
}

// Calls every enabled handler of the object; a handler may destroy it.
template <class Handler, class Call>
void Send(GameObject* object, Call call) {
    if (object == nullptr) return;
    const Ref<GameObject> alive(object);
    // The Ref is tested before the object is touched again, and the size is read anew each round,
    // because a handler may destroy the object or change its component list.
    for (std::size_t i = 0; alive && i < object->components().size(); ++i) {
        Component* component = object->components()[i].get();
        auto* handler = dynamic_cast<Handler*>(component);
        if (handler == nullptr) continue;
        const auto* behaviour = dynamic_cast<const Behaviour*>(component);
        if (behaviour != nullptr && !behaviour->isActiveAndEnabled()) continue;
        call(*handler);
    }
}

}  // namespace

EventSystem::EventSystem(World& world)
    : input_(world.Service<InputSystem>()), canvases_(world.Service<CanvasUpdater>()) {
    scratch_.reserve(kResultCapacity);
    world.OnPhase(FramePhase::ReadInput, kReadOrder, [this] { ProcessTouches(); });
}

EventSystem& EventSystem::current() { return World::Current().Service<EventSystem>(); }

void EventSystem::RaycastAll(Vec2 screenPosition, std::vector<RaycastResult>& results) {
    results.clear();
    for (Canvas* canvas : canvases_.CanvasesTopmostFirst()) {
        // A canvas nested in a screen-space one is reached through its root's tree; starting from
        // it here too would list its images twice.
        if (!canvas->isRootOverlay()) continue;
        Transform& root = canvas->transform();
        Vec3 origin(screenPosition, 0.0f);
        Vec3 direction(0.0f, 0.0f, 1.0f);
        if (const Transform* parent = root.parent()) {
            // Visit expects the ray in the parent's space, so a canvas below another object needs
            // it converted first.
            origin = parent->InverseTransformPoint(origin);
            direction = parent->InverseTransformDirection(direction);
        }
        Visit(root, origin, direction, *canvas, results);
    }
}

// Topmost first is the reverse of drawing order: later children before earlier
// ones, and children before their parent. origin and direction are the ray in
// the node's parent's space.
void EventSystem::Visit(Transform& node, Vec3 origin, Vec3 direction, Canvas& canvas,
                        std::vector<RaycastResult>& results) {
    GameObject& object = node.gameObject();
    if (!object.activeSelf()) return;
    const CanvasGroup* group = GetFinalComponent<CanvasGroup>(object);
    if (group != nullptr && group->enabled() && !group->blocksRaycasts) return;
    const Vec3 scale = node.localScale();
    // A zero scale has no inverse: the divisions below would fail, and a flattened subtree has no
    // area to hit.
    if (scale.x == 0.0f || scale.y == 0.0f || scale.z == 0.0f) return;
    // For a unit rotation the conjugate is the inverse. Position, rotation and scale are undone in
    // the reverse of the order in which they apply.
    const Quat toLocal = glm::conjugate(node.localRotation());
    const Vec3 localOrigin = (toLocal * (origin - node.localPosition())) / scale;
    const Vec3 localDirection = (toLocal * direction) / scale;

    bool inside = false;
    // A ray almost parallel to the rectangle's plane misses it, but the children are still
    // visited, since they may be turned differently.
    if (const RectTransform* rect = AsRectTransform(&node); rect != nullptr && std::abs(localDirection.z) > 1e-6f) {
        // Slides along the ray to the plane z = 0. With origin z -10 and direction z 0.5 the
        // quotient is -20, so the point moves 20 directions forward to z 0; a positive origin z
        // moves it backward.
        const Vec3 hit = localOrigin - localDirection * (localOrigin.z / localDirection.z);
        inside = rect->rect().Contains(Vec2(hit));
    }
    if (const RectMask* mask = GetFinalComponent<RectMask>(object); mask != nullptr && mask->enabled() && !inside)
        return;

    const auto& children = node.children();
    for (auto child = children.rbegin(); child != children.rend(); ++child) {
        Visit(**child, localOrigin, localDirection, canvas, results);
    }
    Image* image = GetFinalComponent<Image>(object);
    if (inside && image != nullptr && image->enabled() && image->raycastTarget) {
        results.push_back(RaycastResult{&object, image, &canvas});
    }
}

GameObject* EventSystem::TopmostUnder(Vec2 screenPosition) {
    // The scratch list is shared by these lookups, so its contents last only until the next one.
    RaycastAll(screenPosition, scratch_);
    return scratch_.empty() ? nullptr : scratch_.front().gameObject;
}

GameObject* EventSystem::ClickTargetAt(Vec2 screenPosition) {
    return HandlerFor<PointerClickHandler>(TopmostUnder(screenPosition));
}

EventSystem::Pointer* EventSystem::PointerFor(int fingerId, bool create) {
    for (Pointer& pointer : pointers_) {
        if (pointer.inUse && pointer.data.pointerId == fingerId) return &pointer;
    }
    // Without a slot from its press, a finger's later phases are ignored; this also holds for a
    // finger that found all slots taken.
    if (!create) return nullptr;
    for (Pointer& pointer : pointers_) {
        if (pointer.inUse) continue;
        pointer = Pointer{};
        pointer.inUse = true;
        pointer.data.pointerId = fingerId;
        return &pointer;
    }
    return nullptr;
}

void EventSystem::ProcessTouches() {
    for (const Touch& touch : input_.touches()) {
        Pointer* pointer = PointerFor(touch.fingerId, touch.phase == TouchPhase::Began);
        if (pointer == nullptr) continue;
        pointer->data.position = touch.position;
        pointer->data.delta = touch.deltaPosition;
        switch (touch.phase) {
        case TouchPhase::Began:
            pointer->data.pressPosition = touch.position;
            Press(*pointer);
            break;
        case TouchPhase::Moved:
        case TouchPhase::Stationary:
            Move(*pointer);
            break;
        case TouchPhase::Ended:
        case TouchPhase::Canceled:
            Release(*pointer, touch.phase == TouchPhase::Canceled);
            break;
        }
    }
}

// Handlers may destroy what they are told about: only Refs are held across their calls.
void EventSystem::Press(Pointer& pointer) {
    const Ref<GameObject> touched(TopmostUnder(pointer.data.position));
    Ref<GameObject> pressed(HandlerFor<PointerDownHandler>(touched.Get()));
    if (pressed != nullptr) {
        Send<PointerDownHandler>(pressed.Get(),
                                 [&](PointerDownHandler& handler) { handler.OnPointerDown(pointer.data); });
    } else {
        // With no press handler, the click handler is remembered instead, so that Release can
        // compare it with the object under the finger.
        pressed = HandlerFor<PointerClickHandler>(touched.Get());
    }
    // Stored only after the handlers have run; if one destroyed the object, the Ref reads as null
    // and no later event reaches it.
    pointer.press = pressed;
    pointer.eligibleForClick = true;
    pointer.drag = HandlerFor<DragHandler>(touched.Get());
    Send<InitializePotentialDragHandler>(pointer.drag.Get(), [&](InitializePotentialDragHandler& handler) {
        handler.OnInitializePotentialDrag(pointer.data);
    });
}

void EventSystem::Move(Pointer& pointer) {
    if (pointer.drag == nullptr || pointer.data.delta == Vec2(0.0f)) return;
    if (!pointer.dragging) {
        const Vec2 travel = pointer.data.position - pointer.data.pressPosition;
        // Compares squares to avoid a root: travel (3, 4) gives 25, which a threshold of 5 lets
        // through and 6 does not. Travel counts from the press position, so slow movement adds up
        // over frames.
        if (pointer.data.useDragThreshold && glm::dot(travel, travel) < pixelDragThreshold * pixelDragThreshold) return;
        Send<BeginDragHandler>(pointer.drag.Get(),
                               [&](BeginDragHandler& handler) { handler.OnBeginDrag(pointer.data); });
        pointer.dragging = true;
        // A drag takes the touch over: the pressed control lets go and will not click.
        if (pointer.press.Get() != pointer.drag.Get()) {
            Send<PointerUpHandler>(pointer.press.Get(),
                                   [&](PointerUpHandler& handler) { handler.OnPointerUp(pointer.data); });
            // Cleared so that Release does not send a second pointer-up.
            pointer.press = nullptr;
            pointer.eligibleForClick = false;
        }
    }
    Send<DragHandler>(pointer.drag.Get(), [&](DragHandler& handler) { handler.OnDrag(pointer.data); });
}

void EventSystem::Release(Pointer& pointer, bool canceled) {
    // A cancelled touch is over nothing, so it cannot click, yet pointer-up and end-drag are still
    // sent.
    const Ref<GameObject> over(canceled ? nullptr : TopmostUnder(pointer.data.position));
    GameObject* pressed = pointer.press.Get();
    Send<PointerUpHandler>(pressed, [&](PointerUpHandler& handler) { handler.OnPointerUp(pointer.data); });
    // The Ref is read again because the pointer-up handler may have destroyed the object. The
    // release may be over a different child than the press, as long as both lead up to the same
    // click handler.
    if (pointer.eligibleForClick && pressed != nullptr && pointer.press.Get() == pressed &&
        HandlerFor<PointerClickHandler>(over.Get()) == pressed) {
        Send<PointerClickHandler>(pressed, [&](PointerClickHandler& handler) { handler.OnPointerClick(pointer.data); });
    }
    // End-drag goes out only if begin-drag did, so handlers see the two in pairs.
    if (pointer.dragging) {
        Send<EndDragHandler>(pointer.drag.Get(), [&](EndDragHandler& handler) { handler.OnEndDrag(pointer.data); });
    }
    // Resetting frees the slot for another finger and drops its Refs.
    pointer = Pointer{};
}

}  // namespace kivo
