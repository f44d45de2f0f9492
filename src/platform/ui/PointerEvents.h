#pragma once
// Pointer event data and the handler interfaces a UI component implements to receive them.
// The event system sends each event to the first object, from the hit object upwards, that has
// an enabled handler of that kind (enter and exit go to every object entered or left).
#include "platform/math/Vector.h"

namespace engine {

class GameObject;

struct PointerEventData {
    // -1 is the mouse (keeps hovering after release); 0 and up are touches.
    int pointerId = -1;
    Vector2 position{0.0f, 0.0f};  // screen pixels, origin lower left
    Vector2 delta{0.0f, 0.0f};
    Vector2 pressPosition{0.0f, 0.0f};
    GameObject* pointerEnter = nullptr;
    GameObject* pointerPress = nullptr;
    GameObject* pointerDrag = nullptr;
    bool dragging = false;
    bool eligibleForClick = false;
    bool IsTouch() const { return pointerId >= 0; }
};

struct IPointerEnterHandler { virtual ~IPointerEnterHandler() = default; virtual void OnPointerEnter(PointerEventData&) = 0; };
struct IPointerExitHandler { virtual ~IPointerExitHandler() = default; virtual void OnPointerExit(PointerEventData&) = 0; };
struct IPointerDownHandler { virtual ~IPointerDownHandler() = default; virtual void OnPointerDown(PointerEventData&) = 0; };
struct IPointerUpHandler { virtual ~IPointerUpHandler() = default; virtual void OnPointerUp(PointerEventData&) = 0; };
struct IPointerClickHandler { virtual ~IPointerClickHandler() = default; virtual void OnPointerClick(PointerEventData&) = 0; };
struct IBeginDragHandler { virtual ~IBeginDragHandler() = default; virtual void OnBeginDrag(PointerEventData&) = 0; };
struct IDragHandler { virtual ~IDragHandler() = default; virtual void OnDrag(PointerEventData&) = 0; };
struct IEndDragHandler { virtual ~IEndDragHandler() = default; virtual void OnEndDrag(PointerEventData&) = 0; };

}  // namespace engine
