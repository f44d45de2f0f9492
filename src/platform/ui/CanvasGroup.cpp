/*
 * Walks from an object up through its ancestors and folds the enabled groups it meets into one
 * alpha or one yes-or-no answer; with no group the results are 1 and true.
 */
#include "platform/ui/CanvasGroup.h"

#include "platform/core/GameObject.h"

namespace engine {

float CanvasGroup::GroupAlpha(const GameObject* go) {
    float a = 1.0f;
    for (const GameObject* g = go; g; g = g->parent()) {
        auto* cg = g->GetComponent<CanvasGroup>();
        if (!cg || !cg->enabled()) continue;
        // The group's own alpha counts before the walk may stop: 0.5 inside 0.5 gives 0.25, or 0.5
        // if the inner one ignores its parents.
        a *= cg->alpha;
        if (cg->ignoreParentGroups) break;
    }
    return a;
}

bool CanvasGroup::GroupsAllowInteraction(const GameObject* go) {
    for (const GameObject* g = go; g; g = g->parent()) {
        auto* cg = g->GetComponent<CanvasGroup>();
        if (!cg || !cg->enabled()) continue;
        if (!cg->interactable) return false;
        if (cg->ignoreParentGroups) break;
    }
    return true;
}

bool CanvasGroup::GroupsBlockRaycasts(const GameObject* go) {
    for (const GameObject* g = go; g; g = g->parent()) {
        auto* cg = g->GetComponent<CanvasGroup>();
        if (!cg || !cg->enabled()) continue;
        if (!cg->blocksRaycasts) return false;
        if (cg->ignoreParentGroups) break;
    }
    return true;
}

}  // namespace engine
