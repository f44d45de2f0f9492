#pragma once
// A rectangular 2D click area on a UI object, in canvas units around the object's centre.
#include "platform/core/Component.h"
#include "platform/math/Vector.h"

namespace engine {

class BoxCollider2D : public Component {
public:
    Vector2 size{1.0f, 1.0f};
    Vector2 offset{0.0f, 0.0f};
};

}  // namespace engine
