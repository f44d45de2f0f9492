/*
 * Asks for a RectTransform on its object at wake-up, then looks that rectangle up anew on every
 * call rather than caching it.
 */
#include "platform/ui/Graphic.h"

#include "platform/core/GameObject.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/RectTransform.h"

namespace engine {

void Graphic::Awake() { RectTransform::Ensure(gameObject()); }

RectTransform* Graphic::rectTransform() const { return RectTransform::Of(gameObject()); }

float Graphic::EffectiveAlpha() const { return color.a * CanvasGroup::GroupAlpha(gameObject()); }

}  // namespace engine
