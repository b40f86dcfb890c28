#pragma once

#include "engine/math/types.h"

namespace kivo {

class GameObject;

// One finger's view for the UI, as the event system hands it to handlers.
struct PointerEventData {
    int pointerId = 0;
    Vec2 position{0.0f};       // screen pixels, origin bottom-left
    Vec2 delta{0.0f};          // since the previous frame
    Vec2 pressPosition{0.0f};  // where the finger went down
    // Cleared by a handler that wants drags to start at once (a slider).
    bool useDragThreshold = true;
};

// Components that take pointer events derive from these. The event system
// sends each event to the first object, from the touched one up through its
// parents, that has an enabled handler for it.
class PointerDownHandler {
public:
    virtual ~PointerDownHandler() = default;
    virtual void OnPointerDown(const PointerEventData& event) = 0;
};

class PointerUpHandler {
public:
    virtual ~PointerUpHandler() = default;
    virtual void OnPointerUp(const PointerEventData& event) = 0;
};

// A press and a release over the same handler.
class PointerClickHandler {
public:
    virtual ~PointerClickHandler() = default;
    virtual void OnPointerClick(const PointerEventData& event) = 0;
};

// Told when a finger goes down on something it may drag.
class InitializePotentialDragHandler {
public:
    virtual ~InitializePotentialDragHandler() = default;
    virtual void OnInitializePotentialDrag(PointerEventData& event) = 0;
};

class BeginDragHandler {
public:
    virtual ~BeginDragHandler() = default;
    virtual void OnBeginDrag(const PointerEventData& event) = 0;
};

class DragHandler {
public:
    virtual ~DragHandler() = default;
    virtual void OnDrag(const PointerEventData& event) = 0;
};

class EndDragHandler {
public:
    virtual ~EndDragHandler() = default;
    virtual void OnEndDrag(const PointerEventData& event) = 0;
};

}  // namespace kivo
