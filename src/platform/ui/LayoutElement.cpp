/*
 * Flags the rectangle so layout code knows to look for this component.
 */
#include "platform/ui/LayoutElement.h"

#include "platform/core/GameObject.h"
#include "platform/ui/RectTransform.h"

namespace engine {

void LayoutElement::Awake() { RectTransform::Ensure(gameObject())->AddLayoutFlag(RectTransform::kElement); }

}  // namespace engine
