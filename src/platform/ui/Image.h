#pragma once
// A picture on the canvas: a sprite (by id, with a name and a pixel size), a tint and a fill.
#include <string>

#include "platform/math/Vector.h"
#include "platform/ui/Graphic.h"

namespace engine {

struct Sprite {
    std::string id;
    std::string name;
    Vector2 size{0.0f, 0.0f};
    bool valid() const { return !id.empty(); }
    friend bool operator==(const Sprite& a, const Sprite& b) { return a.id == b.id; }
};

class Image : public Graphic {
public:
    enum class Type { Simple, Sliced, Tiled, Filled };
    Type type = Type::Simple;
    bool preserveAspect = false;

    const Sprite& sprite() const { return sprite_; }
    void SetSprite(Sprite sprite) { sprite_ = std::move(sprite); }
    const std::string& spriteName() const { return sprite_.name; }
    float fillAmount() const { return fillAmount_; }
    // Clamped to [0, 1].
    void SetFillAmount(float f) { fillAmount_ = f < 0.0f ? 0.0f : (f > 1.0f ? 1.0f : f); }
    // Sizes the rectangle to the sprite's pixel size.
    void SetNativeSize();
    float PreferredSize(int axis) const override { return sprite_.valid() ? sprite_.size[axis] : 0.0f; }

private:
    Sprite sprite_;
    float fillAmount_ = 1.0f;
};

}  // namespace engine
