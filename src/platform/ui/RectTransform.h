#pragma once
// The layout rectangle of a UI node: anchors in the parent's rectangle, a pivot, an anchored
// position and a size delta. Positions in canvas space have their origin at the canvas's
// lower-left corner, in canvas units; the node's local scale (x, y) applies, rotation does not.
#include "platform/core/Component.h"
#include "platform/core/Object.h"
#include "platform/math/Rect.h"
#include "platform/math/Vector.h"

namespace engine {

class RectTransform : public Component {
public:
    Vector2 anchorMin{0.5f, 0.5f};
    Vector2 anchorMax{0.5f, 0.5f};
    Vector2 pivot{0.5f, 0.5f};
    Vector2 anchoredPosition{0.0f, 0.0f};
    Vector2 sizeDelta{100.0f, 100.0f};

    // Stretches over the whole parent.
    void StretchToParent();
    void SetAnchors(Vector2 min, Vector2 max) { anchorMin = min; anchorMax = max; }
    // Sets the size along an axis (0 x, 1 y), whatever the anchors.
    void SetSizeWithCurrentAnchors(int axis, float size);

    // Rectangle relative to the pivot, in own units.
    Rect rect() const;
    // Rectangle in canvas space (scales applied).
    Rect CanvasRect() const;
    // Position of the pivot in canvas space, and the accumulated scale.
    Vector2 CanvasPivot() const;
    Vector2 CanvasScale() const;
    RectTransform* parentRect() const;
    // The rect of the parent (its own rect() or the canvas's).
    Rect ParentRect() const;

    // Which layout components sit on this node, so the layout pass asks only where needed.
    enum LayoutFlag : unsigned { kGroup = 1, kFitter = 2, kSafeArea = 4, kElement = 8 };
    void AddLayoutFlag(unsigned flag) { layoutFlags_ |= flag; }
    bool HasLayoutFlag(unsigned flag) const { return (layoutFlags_ & flag) != 0; }

    static RectTransform* Of(GameObject* go);
    // Gets or adds one (UI builders use this).
    static RectTransform* Ensure(GameObject* go);

private:
    void Compute(Vector2& pivotOut, Vector2& scaleOut) const;
    bool IsCanvasRoot() const;
    unsigned layoutFlags_ = 0;
    mutable const GameObject* cachedParentObject_ = nullptr;
    mutable Ref<RectTransform> cachedParentRect_;
};

}  // namespace engine
