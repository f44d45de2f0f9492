/*
 * Flags its node for layout on waking; Apply() turns the safe area's pixel corners into anchor
 * fractions.
 */
#include "platform/ui/SafeArea.h"

#include "platform/core/GameObject.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Screen.h"

namespace engine {

void SafeArea::Awake() { RectTransform::Ensure(gameObject())->AddLayoutFlag(RectTransform::kSafeArea); }

void SafeArea::Apply() {
    auto* rt = RectTransform::Of(gameObject());
    const float w = static_cast<float>(Screen::width()), h = static_cast<float>(Screen::height());
    if (!rt || w <= 0.0f || h <= 0.0f) return;
    const Rect a = Screen::safeArea();
    // On a screen 1920 high, a safe area from y 96 to 1824 gives anchors 0.05 and 0.95.
    rt->anchorMin = {a.xMin() / w, a.yMin() / h};
    rt->anchorMax = {a.xMax() / w, a.yMax() / h};
    rt->sizeDelta = {0.0f, 0.0f};
    rt->anchoredPosition = {0.0f, 0.0f};
}

}  // namespace engine
