#pragma once

#include "engine/core/Ref.h"
#include "engine/core/Vector.h"

#include <vector>

namespace engine {

class Camera;
class Canvas;
class GameObject;
class Graphic;

// The graphic a pointer is over: the top-most raycast target under it.
struct RaycastResult {
    Ref<GameObject> gameObject;
    Ref<Graphic> graphic;
    Ref<Canvas> canvas;
    Vector2 screenPosition;

    bool IsValid() const { return static_cast<bool>(gameObject); }
};

// Everything the event system knows about one pointer (a finger; the front end's mouse arrives as one).
// Positions are screen pixels with the origin at the lower left.
class PointerEventData {
public:
    int pointerId = 0;
    Vector2 position;
    Vector2 delta;
    Vector2 pressPosition;

    RaycastResult pointerCurrentRaycast;
    RaycastResult pointerPressRaycast;

    Ref<GameObject> pointerEnter; // the object the pointer is over (the first with enter handlers above it)
    Ref<GameObject> pointerPress; // the object that took the press
    Ref<GameObject> rawPointerPress; // the object that was hit by the press
    Ref<GameObject> pointerDrag;     // the object that takes the drag notices
    std::vector<Ref<GameObject>> hovered;

    bool eligibleForClick = false;
    bool dragging = false;
    bool useDragThreshold = true;
    int clickCount = 0;
    float clickTime = 0;

    // The canvas of the press and of the object under the pointer, through which screen points are read.
    Canvas* pressCanvas() const { return pointerPressRaycast.canvas.Get(); }
    Canvas* enterCanvas() const { return pointerCurrentRaycast.canvas.Get(); }
    // The camera that saw the press (none for an overlay canvas).
    const Camera* pressEventCamera() const;

    bool used() const { return used_; }
    void Use() { used_ = true; }
    void Reset() { used_ = false; }

private:
    bool used_ = false;
};

// The notices a component receives by implementing these interfaces. Presses, clicks and drags go to the
// nearest object at or above the hit object that has a handler (every handler on that object gets it);
// enter and exit go to each object between the old and new targets and their common parent.
class PointerDownHandler {
public:
    virtual ~PointerDownHandler() = default;
    virtual void OnPointerDown(PointerEventData& eventData) = 0;
};

class PointerUpHandler {
public:
    virtual ~PointerUpHandler() = default;
    virtual void OnPointerUp(PointerEventData& eventData) = 0;
};

class PointerEnterHandler {
public:
    virtual ~PointerEnterHandler() = default;
    virtual void OnPointerEnter(PointerEventData& eventData) = 0;
};

class PointerExitHandler {
public:
    virtual ~PointerExitHandler() = default;
    virtual void OnPointerExit(PointerEventData& eventData) = 0;
};

class PointerClickHandler {
public:
    virtual ~PointerClickHandler() = default;
    virtual void OnPointerClick(PointerEventData& eventData) = 0;
};

class InitializePotentialDragHandler {
public:
    virtual ~InitializePotentialDragHandler() = default;
    virtual void OnInitializePotentialDrag(PointerEventData& eventData) = 0;
};

class BeginDragHandler {
public:
    virtual ~BeginDragHandler() = default;
    virtual void OnBeginDrag(PointerEventData& eventData) = 0;
};

class DragHandler {
public:
    virtual ~DragHandler() = default;
    virtual void OnDrag(PointerEventData& eventData) = 0;
};

class EndDragHandler {
public:
    virtual ~EndDragHandler() = default;
    virtual void OnEndDrag(PointerEventData& eventData) = 0;
};

} // namespace engine
