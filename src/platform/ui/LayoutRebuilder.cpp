/*
 * Lays out a subtree in two recursive passes and answers size queries from layout elements, groups
 * and graphics. Children are fitted before their parents so that a parent can measure settled
 * content; arranging goes the other way because a parent decides the rectangles its children work
 * within. Inactive nodes are skipped together with everything below them.
 */
#include "platform/ui/LayoutRebuilder.h"

#include <algorithm>

#include "platform/core/GameObject.h"
#include "platform/ui/ContentSizeFitter.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/LayoutElement.h"
#include "platform/ui/LayoutGroup.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/SafeArea.h"

namespace engine {
namespace {

LayoutElement* Element(RectTransform* rt) {
    if (!rt->HasLayoutFlag(RectTransform::kElement)) return nullptr;
    auto* le = rt->gameObject()->GetComponent<LayoutElement>();
    return le && le->enabled() ? le : nullptr;
}

LayoutGroup* Group(GameObject* go) {
    auto* rt = go->GetComponent<RectTransform>();
    if (!rt || !rt->HasLayoutFlag(RectTransform::kGroup)) return nullptr;
    auto* g = go->GetComponent<LayoutGroup>();
    return g && g->enabled() ? g : nullptr;
}

void FitBottomUp(GameObject* go) {
    if (!go->activeSelf()) return;
    for (GameObject* ch : go->children())
        if (ch->IsAlive()) FitBottomUp(ch);
    auto* rt = go->GetComponent<RectTransform>();
    if (rt && rt->HasLayoutFlag(RectTransform::kFitter))
        if (auto* f = go->GetComponent<ContentSizeFitter>()) f->Apply();
}

void ArrangeTopDown(GameObject* go) {
    if (!go->activeSelf()) return;
    if (auto* rt = go->GetComponent<RectTransform>()) {
        if (rt->HasLayoutFlag(RectTransform::kSafeArea))
            if (auto* s = go->GetComponent<SafeArea>(); s && s->enabled()) s->Apply();
        // Applied again because the parent's Arrange may have changed this node since the first
        // pass. It must come before this node's own Arrange, which reads the resulting rectangle.
        if (rt->HasLayoutFlag(RectTransform::kFitter))
            if (auto* f = go->GetComponent<ContentSizeFitter>()) f->Apply();
        if (rt->HasLayoutFlag(RectTransform::kGroup))
            if (auto* g = Group(go)) g->Arrange();
    }
    for (GameObject* ch : go->children())
        if (ch->IsAlive()) ArrangeTopDown(ch);
}

}  // namespace

void LayoutRebuilder::Rebuild(RectTransform* root) {
    if (!root || !root->IsAlive() || !root->gameObject()->activeInHierarchy()) return;
    FitBottomUp(root->gameObject());
    ArrangeTopDown(root->gameObject());
}

float LayoutRebuilder::MinSize(RectTransform* rt, int axis) {
    // A negative value counts as unset and falls through to the group; zero is a real override.
    if (auto* le = Element(rt); le && le->min(axis) >= 0.0f) return le->min(axis);
    if (auto* g = Group(rt->gameObject())) return g->MinSize(axis);
    return 0.0f;
}

float LayoutRebuilder::PreferredSize(RectTransform* rt, int axis) {
    float pref = 0.0f;
    if (auto* le = Element(rt); le && le->preferred(axis) >= 0.0f) {
        pref = le->preferred(axis);
    } else if (auto* g = Group(rt->gameObject())) {
        pref = g->PreferredSize(axis);
    } else {
        // Without an override or a group, the largest enabled graphic decides.
        for (auto* gr : rt->gameObject()->GetComponents<Graphic>())
            if (gr->enabled()) pref = std::max(pref, gr->PreferredSize(axis));
    }
    // Never below the minimum: a preferred width of 50 with a minimum of 80 gives 80.
    return std::max(pref, MinSize(rt, axis));
}

float LayoutRebuilder::FlexibleSize(RectTransform* rt, int axis) {
    if (auto* le = Element(rt); le && le->flexible(axis) >= 0.0f) return le->flexible(axis);
    return 0.0f;
}

}  // namespace engine
