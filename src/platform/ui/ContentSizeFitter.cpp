/*
 * Resizes an object's rectangle to the minimum or preferred size that LayoutRebuilder reports for
 * it, and flags the rectangle on Awake as having a fitter.
 */
#include "platform/ui/ContentSizeFitter.h"

#include "platform/core/GameObject.h"
#include "platform/ui/LayoutRebuilder.h"
#include "platform/ui/RectTransform.h"

namespace engine {

void ContentSizeFitter::Awake() { RectTransform::Ensure(gameObject())->AddLayoutFlag(RectTransform::kFitter); }

void ContentSizeFitter::Apply() {
    auto* rt = RectTransform::Of(gameObject());
    if (!rt || !enabled()) return;
    // Width is set before height is measured, so the height can depend on the new width.
    for (int axis = 0; axis < 2; ++axis) {
        const FitMode mode = axis == 0 ? horizontalFit : verticalFit;
        if (mode == FitMode::Unconstrained) continue;
        const float size = mode == FitMode::MinSize ? LayoutRebuilder::MinSize(rt, axis)
                                                    : LayoutRebuilder::PreferredSize(rt, axis);
        rt->SetSizeWithCurrentAnchors(axis, size);
    }
}

}  // namespace engine
