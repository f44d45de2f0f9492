/*
 * Measures and places a node's active children. Size queries add up child sizes along the main
 * axis and take the largest across it, while Arrange shares out the room along the main axis and
 * then sizes each child on the cross axis. Arrange reads the group's own rectangle, so that must
 * have its final size beforehand.
 */
#include "platform/ui/LayoutGroup.h"

#include <algorithm>

#include "platform/core/GameObject.h"
#include "platform/ui/LayoutElement.h"
#include "platform/ui/LayoutRebuilder.h"
#include "platform/ui/RectTransform.h"

namespace engine {

void LayoutGroup::Awake() { RectTransform::Ensure(gameObject())->AddLayoutFlag(RectTransform::kGroup); }

RectTransform* LayoutGroup::self() const { return RectTransform::Of(gameObject()); }

std::vector<RectTransform*> LayoutGroup::LayoutChildren() const {
    std::vector<RectTransform*> out;
    for (GameObject* ch : gameObject()->children()) {
        if (!ch->IsAlive() || !ch->activeSelf()) continue;
        auto* rt = ch->GetComponent<RectTransform>();
        if (!rt) continue;
        // The flag, set by LayoutElement::Awake, saves the component lookup for children without
        // one. A disabled element no longer excludes its child.
        if (rt->HasLayoutFlag(RectTransform::kElement))
            if (auto* le = ch->GetComponent<LayoutElement>(); le && le->enabled() && le->ignoreLayout) continue;
        out.push_back(rt);
    }
    return out;
}

float LayoutGroup::AlignFraction(int axis) const {
    const int a = static_cast<int>(childAlignment);
    return axis == 0 ? (a % 3) * 0.5f : (a / 3) * 0.5f;
}

// Pins both anchors to the left or top edge, so sizeDelta is the plain size, then offsets by the
// pivot. y grows upward, hence the minus: pos 10, size 40 and pivot 0.5 give y = -10 - 20 = -30.
void LayoutGroup::SetChildAlongAxis(RectTransform* child, int axis, float pos, float size) {
    child->anchorMin[axis] = axis == 0 ? 0.0f : 1.0f;
    child->anchorMax[axis] = axis == 0 ? 0.0f : 1.0f;
    child->sizeDelta[axis] = size;
    if (axis == 0) child->anchoredPosition.x = pos + size * child->pivot.x;
    else child->anchoredPosition.y = -pos - size * (1.0f - child->pivot.y);
}

// A child whose axis is not controlled keeps its current size, so measuring and arranging agree on
// it.
float HorizontalOrVerticalLayoutGroup::ChildSize(RectTransform* c, int axis, bool preferred) const {
    if (!Controls(axis)) return c->rect().size()[axis];
    return preferred ? LayoutRebuilder::PreferredSize(c, axis) : LayoutRebuilder::MinSize(c, axis);
}

float HorizontalOrVerticalLayoutGroup::PreferredSize(int axis) const {
    const auto kids = LayoutChildren();
    const int main = vertical_ ? 1 : 0;
    float total = 0.0f;
    for (auto* c : kids) {
        const float s = ChildSize(c, axis, true);
        total = axis == main ? total + s : std::max(total, s);
    }
    if (axis == main && kids.size() > 1) total += spacing * static_cast<float>(kids.size() - 1);
    return total + padding.along(axis);
}

float HorizontalOrVerticalLayoutGroup::MinSize(int axis) const {
    const auto kids = LayoutChildren();
    const int main = vertical_ ? 1 : 0;
    float total = 0.0f;
    for (auto* c : kids) {
        const float s = ChildSize(c, axis, false);
        total = axis == main ? total + s : std::max(total, s);
    }
    if (axis == main && kids.size() > 1) total += spacing * static_cast<float>(kids.size() - 1);
    return total + padding.along(axis);
}

void HorizontalOrVerticalLayoutGroup::Arrange() {
    RectTransform* rt = self();
    if (!rt) return;
    const auto kids = LayoutChildren();
    if (kids.empty()) return;
    const Rect r = rt->rect();
    const int main = vertical_ ? 1 : 0;
    const int cross = 1 - main;
    ArrangeMain(kids, main, r.size()[main] - padding.along(main));
    ArrangeCross(kids, cross, r.size()[cross] - padding.along(cross));
}

void HorizontalOrVerticalLayoutGroup::ArrangeMain(const std::vector<RectTransform*>& kids, int axis, float available) {
    const size_t n = kids.size();
    std::vector<float> sizes(n), slots(n), flex(n);
    float used = spacing * static_cast<float>(n - 1), totalFlex = 0.0f;
    for (size_t i = 0; i < n; ++i) {
        sizes[i] = ChildSize(kids[i], axis, true);
        flex[i] = Controls(axis) ? LayoutRebuilder::FlexibleSize(kids[i], axis) : 0.0f;
        if (Expands(axis)) flex[i] = std::max(flex[i], 1.0f);
        totalFlex += flex[i];
        used += sizes[i];
    }
    const float surplus = available - used;
    for (size_t i = 0; i < n; ++i) {
        slots[i] = sizes[i];
        // With 300 available, preferred sizes 100 and 50, spacing 10 and equal flex, the surplus
        // of 140 adds 70 to each slot. An uncontrolled child keeps its size and is only aligned
        // within the larger slot. Without a surplus, sizes stay as they are, even if they
        // overflow.
        if (surplus > 0.0f && totalFlex > 0.0f) {
            const float extra = surplus * flex[i] / totalFlex;
            slots[i] += extra;
            if (Controls(axis)) sizes[i] += extra;
        }
    }
    float total = spacing * static_cast<float>(n - 1);
    for (float s : slots) total += s;
    // Clamped at zero so that overflowing children start at the padding and run past the far end.
    float pos = padding.start(axis) + std::max(0.0f, available - total) * AlignFraction(axis);
    for (size_t i = 0; i < n; ++i) {
        SetChildAlongAxis(kids[i], axis, pos + (slots[i] - sizes[i]) * AlignFraction(axis), sizes[i]);
        pos += slots[i] + spacing;
    }
}

void HorizontalOrVerticalLayoutGroup::ArrangeCross(const std::vector<RectTransform*>& kids, int axis, float available) {
    for (auto* c : kids) {
        float size = ChildSize(c, axis, true);
        if (Controls(axis)) {
            const float flexible = LayoutRebuilder::FlexibleSize(c, axis);
            // A filling child takes all the room and another at most that much, but the minimum
            // wins in both cases: with 100 available and a minimum of 120, the size is 120.
            if (Expands(axis) || flexible > 0.0f) size = std::max(available, LayoutRebuilder::MinSize(c, axis));
            else size = std::max(std::min(size, available), LayoutRebuilder::MinSize(c, axis));
        }
        SetChildAlongAxis(c, axis, padding.start(axis) + (available - size) * AlignFraction(axis), size);
    }
}

}  // namespace engine
