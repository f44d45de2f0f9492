/*
 * Derives rectangles from anchors, pivot, size delta and local scale by walking up the parent
 * chain at the time of the call. Sizes come from rect(), which asks the parent's rect() first;
 * positions and accumulated scale come from Compute(), which recurses the same way and feeds the
 * canvas-space getters. Both walks end at a node without a parent rectangle, where a root canvas
 * supplies its own size. Only the parent lookup is cached, so changed fields take effect on the
 * next call.
 */
#include "platform/ui/RectTransform.h"

#include "platform/core/GameObject.h"
#include "platform/ui/Canvas.h"

namespace engine {

void RectTransform::StretchToParent() {
    anchorMin = {0.0f, 0.0f};
    anchorMax = {1.0f, 1.0f};
    sizeDelta = {0.0f, 0.0f};
    anchoredPosition = {0.0f, 0.0f};
}

void RectTransform::SetSizeWithCurrentAnchors(int axis, float size) {
    const Rect p = ParentRect();
    const float parentSize = axis == 0 ? p.width : p.height;
    // Solves the size formula of rect() for sizeDelta: in a parent 200 wide with anchors 0.25 to
    // 0.75, asking for 150 stores 150 - 200 * 0.5 = 50. With stretched anchors the size still
    // follows later changes of the parent.
    sizeDelta[axis] = size - parentSize * (anchorMax[axis] - anchorMin[axis]);
}

RectTransform* RectTransform::Of(GameObject* go) { return go ? go->GetComponent<RectTransform>() : nullptr; }

RectTransform* RectTransform::Ensure(GameObject* go) {
    if (auto* rt = Of(go)) return rt;
    return go->AddComponent<RectTransform>();
}

RectTransform* RectTransform::parentRect() const {
    GameObject* p = gameObject()->parent();
    if (!p) return nullptr;
    // The cache counts only while the parent object is the same. A cached null falls through to a
    // new lookup, so a rectangle added to the parent later is found.
    if (p == cachedParentObject_)
        if (RectTransform* rt = cachedParentRect_.Get()) return rt;
    RectTransform* rt = p->GetComponent<RectTransform>();
    cachedParentObject_ = p;
    cachedParentRect_ = rt;
    return rt;
}

bool RectTransform::IsCanvasRoot() const {
    // Only a node without a parent rectangle can be a root canvas; this keeps rect() cheap.
    if (parentRect()) return false;
    auto* c = gameObject()->GetComponent<Canvas>();
    return c && c->isRootCanvas();
}

Rect RectTransform::ParentRect() const {
    if (auto* p = parentRect()) return p->rect();
    return {};
}

Rect RectTransform::rect() const {
    Vector2 size;
    if (RectTransform* parent = parentRect()) {
        const Rect p = parent->rect();
        size = Vector2(p.width, p.height) * (anchorMax - anchorMin) + sizeDelta;
    } else if (auto* c = gameObject()->GetComponent<Canvas>(); c && c->isRootCanvas()) {
        size = c->CanvasSize();
    } else {
        size = sizeDelta;
    }
    // The pivot is the origin: a size of 100 by 40 with pivot (0.5, 0) gives x -50 and y 0.
    return {-pivot.x * size.x, -pivot.y * size.y, size.x, size.y};
}

void RectTransform::Compute(Vector2& pivotOut, Vector2& scaleOut) const {
    const glm::vec3 s = gameObject()->transform().localScale();
    const Vector2 ownScale{s.x, s.y};
    if (IsCanvasRoot()) {
        const Rect r = rect();
        // Puts the canvas's lower-left corner at the origin; its anchoredPosition plays no part.
        pivotOut = Vector2(r.width, r.height) * pivot;
        scaleOut = ownScale;
        return;
    }
    RectTransform* p = parentRect();
    if (!p) {
        pivotOut = anchoredPosition;
        scaleOut = ownScale;
        return;
    }
    Vector2 parentPivot, parentScale;
    p->Compute(parentPivot, parentScale);
    const Rect pr = p->rect();
    const Vector2 pmin = pr.min(), psize = pr.size();
    const Vector2 aMin = pmin + psize * anchorMin;
    const Vector2 aMax = pmin + psize * anchorMax;
    const Vector2 local = aMin + (aMax - aMin) * pivot + anchoredPosition;
    pivotOut = parentPivot + parentScale * local;
    scaleOut = parentScale * ownScale;
}

Vector2 RectTransform::CanvasPivot() const {
    Vector2 p, s;
    Compute(p, s);
    return p;
}

Vector2 RectTransform::CanvasScale() const {
    Vector2 p, s;
    Compute(p, s);
    return s;
}

Rect RectTransform::CanvasRect() const {
    Vector2 p, s;
    Compute(p, s);
    const Rect r = rect();
    // A negative scale swaps the corners, hence the reordering below.
    Vector2 a = p + s * r.min();
    Vector2 b = p + s * r.max();
    return Rect::MinMaxRect(std::min(a.x, b.x), std::min(a.y, b.y), std::max(a.x, b.x), std::max(a.y, b.y));
}

}  // namespace engine
