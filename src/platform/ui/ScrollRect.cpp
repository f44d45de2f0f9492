/*
 * Scrolls by changing the content's anchoredPosition. The scroll position is not stored: it is
 * derived from the content and view rectangles, compared in canvas space so that they may have
 * different parents. OnDrag() shifts the content and then clamps it, SetNormalizedPosition() aims
 * for a target edge, and both raise onValueChanged only if the derived position changed.
 */
#include "platform/ui/ScrollRect.h"

#include <algorithm>

#include "platform/core/GameObject.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/RectTransform.h"

namespace engine {

void ScrollRect::Awake() { RectTransform::Ensure(gameObject()); }

RectTransform* ScrollRect::View() const {
    if (auto* v = viewport.Get()) return v;
    return RectTransform::Of(gameObject());
}

Vector2 ScrollRect::Range() const {
    auto* c = content.Get();
    auto* v = View();
    if (!c || !v) return {0.0f, 0.0f};
    const Rect cr = c->CanvasRect(), vr = v->CanvasRect();
    // Content smaller than the view gives 0, which callers must not divide by.
    return {std::max(0.0f, cr.width - vr.width), std::max(0.0f, cr.height - vr.height)};
}

Vector2 ScrollRect::normalizedPosition() const {
    auto* c = content.Get();
    auto* v = View();
    if (!c || !v) return {0.0f, 0.0f};
    const Rect cr = c->CanvasRect(), vr = v->CanvasRect();
    const Vector2 range = Range();
    Vector2 out{0.0f, 0.0f};
    // x: 0 with the content's left edge on the view's left edge; y: 1 with the tops aligned.
    if (range.x > 0.0f) out.x = std::clamp((vr.x - cr.x) / range.x, 0.0f, 1.0f);
    // With a range of 600 and the content's top 150 above the view's top, y is 1 - 150 / 600 =
    // 0.75. Content that fits reports 1, the top.
    out.y = range.y > 0.0f ? std::clamp(1.0f - (cr.yMax() - vr.yMax()) / range.y, 0.0f, 1.0f) : 1.0f;
    return out;
}

void ScrollRect::SetNormalizedPosition(Vector2 p) {
    auto* c = content.Get();
    auto* v = View();
    if (!c || !v) return;
    const Vector2 before = normalizedPosition();
    const Rect cr = c->CanvasRect(), vr = v->CanvasRect();
    const Vector2 range = Range();
    const Vector2 scale = c->CanvasScale();
    if (horizontal && scale.x != 0.0f) {
        const float targetX = vr.x - std::clamp(p.x, 0.0f, 1.0f) * range.x;
        c->anchoredPosition.x += (targetX - cr.x) / scale.x;
    }
    if (vertical && scale.y != 0.0f) {
        // The inverse of normalizedPosition(): for y 0.75 and a range of 600, the content's top
        // belongs 150 above the view's top.
        const float targetTop = vr.yMax() + (1.0f - std::clamp(p.y, 0.0f, 1.0f)) * range.y;
        c->anchoredPosition.y += (targetTop - cr.yMax()) / scale.y;
    }
    if (normalizedPosition() != before) onValueChanged.Invoke(normalizedPosition());
}

void ScrollRect::OnDrag(PointerEventData& e) {
    auto* c = content.Get();
    auto* canvas = gameObject()->GetComponentInParent<Canvas>();
    if (!c || !canvas) return;
    // Read before the content moves, to detect a change afterwards. Dragging on against an end
    // leaves the position equal and raises no event.
    const Vector2 before = normalizedPosition();
    const Vector2 d = canvas->ScreenToCanvas(e.delta);
    const Vector2 scale = c->CanvasScale();
    if (horizontal && scale.x != 0.0f) c->anchoredPosition.x += d.x / scale.x;
    if (vertical && scale.y != 0.0f) c->anchoredPosition.y += d.y / scale.y;
    Clamp();
    if (normalizedPosition() != before) onValueChanged.Invoke(normalizedPosition());
}

void ScrollRect::Clamp() {
    auto* c = content.Get();
    auto* v = View();
    if (!c || !v) return;
    const Rect cr = c->CanvasRect(), vr = v->CanvasRect();
    const Vector2 scale = c->CanvasScale();
    if (horizontal && scale.x != 0.0f) {
        float dx = 0.0f;
        // Content that fits is pinned to the left edge; larger content is moved only when a gap
        // shows at the left or right.
        if (cr.width <= vr.width) dx = vr.x - cr.x;
        else if (cr.x > vr.x) dx = vr.x - cr.x;
        else if (cr.xMax() < vr.xMax()) dx = vr.xMax() - cr.xMax();
        c->anchoredPosition.x += dx / scale.x;
    }
    if (vertical && scale.y != 0.0f) {
        float dy = 0.0f;
        // Vertically, content that fits is pinned to the top, so short lists start there.
        if (cr.height <= vr.height) dy = vr.yMax() - cr.yMax();
        else if (cr.yMax() < vr.yMax()) dy = vr.yMax() - cr.yMax();
        else if (cr.y > vr.y) dy = vr.y - cr.y;
        c->anchoredPosition.y += dy / scale.y;
    }
}

}  // namespace engine
