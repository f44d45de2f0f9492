/*
 * Ensures that a control has a rectangle and decides whether it reacts, from its own state and the
 * canvas groups.
 */
#include "platform/ui/Selectable.h"

#include "platform/core/GameObject.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/RectTransform.h"

namespace engine {

void Selectable::Awake() { RectTransform::Ensure(gameObject()); }

bool Selectable::IsInteractable() const {
    return interactable && isActiveAndEnabled() && CanvasGroup::GroupsAllowInteraction(gameObject());
}

}  // namespace engine
