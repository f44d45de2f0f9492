#pragma once
// Something drawn on a canvas: a colour and whether it catches pointers.
#include "platform/core/Component.h"
#include "platform/math/Color.h"

namespace engine {

class RectTransform;

class Graphic : public Component {
public:
    Color color = Color::white();
    bool raycastTarget = true;

    void Awake() override;
    RectTransform* rectTransform() const;
    // Colour alpha times the alpha of the canvas groups above.
    float EffectiveAlpha() const;
    // Natural size for layout (sprite size, text extent); 0 when none.
    virtual float PreferredSize(int axis) const { (void)axis; return 0.0f; }
};

}  // namespace engine
