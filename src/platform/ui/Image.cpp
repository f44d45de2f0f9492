/*
 * Resizes the rectangle to the sprite one axis at a time, doing nothing without a valid sprite.
 */
#include "platform/ui/Image.h"

#include "platform/ui/RectTransform.h"

namespace engine {

void Image::SetNativeSize() {
    auto* rt = rectTransform();
    if (!rt || !sprite_.valid()) return;
    rt->SetSizeWithCurrentAnchors(0, sprite_.size.x);
    rt->SetSizeWithCurrentAnchors(1, sprite_.size.y);
}

}  // namespace engine
