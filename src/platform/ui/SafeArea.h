#pragma once
// Fits its rectangle to the screen's safe area (anchors from the safe area's corners).
#include "platform/core/Component.h"

namespace engine {

class SafeArea : public Component {
public:
    void Awake() override;
    void Apply();
};

}  // namespace engine
