#pragma once
// The looping tutorial hand: moves from where it rests towards its target and back, endlessly.
#include "platform/core/Component.h"
#include "platform/core/Object.h"
#include "platform/math/Vector.h"

namespace engine {
class RectTransform;
}

class UISuggestCursor : public engine::Component {
public:
    engine::Ref<engine::RectTransform> cursor;
    engine::Ref<engine::RectTransform> target;

    // Shows the hand and starts its loop; a second call restarts the loop, never doubles it.
    void Init();
    // Hides the hand and stops its loop.
    void Hide();

    void OnDestroy() override;

private:
    bool hasRest_ = false;
    engine::Vector2 rest_;
};
