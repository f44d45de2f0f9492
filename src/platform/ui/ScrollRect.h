#pragma once
// A scrolling list: dragging moves `content` inside `viewport` (clamped to its bounds) on the
// enabled axes. normalizedPosition is 0..1 per axis (x from the left, y from the bottom).
#include "platform/core/Event.h"
#include "platform/core/Object.h"
#include "platform/math/Vector.h"
#include "platform/ui/PointerEvents.h"
#include "platform/core/Component.h"

namespace engine {

class RectTransform;

class ScrollRect : public Component, public IBeginDragHandler, public IDragHandler, public IEndDragHandler {
public:
    Ref<RectTransform> content;
    Ref<RectTransform> viewport;  // the own rectangle when empty
    bool horizontal = false;
    bool vertical = true;
    Event<Vector2> onValueChanged;

    void Awake() override;
    Vector2 normalizedPosition() const;
    void SetNormalizedPosition(Vector2 p);
    bool isDragging() const { return dragging_; }

    void OnBeginDrag(PointerEventData&) override { dragging_ = true; }
    void OnDrag(PointerEventData& e) override;
    void OnEndDrag(PointerEventData&) override { dragging_ = false; }

private:
    RectTransform* View() const;
    // Content movement range per axis (content size minus view size, at least 0).
    Vector2 Range() const;
    void Clamp();
    bool dragging_ = false;
};

}  // namespace engine
