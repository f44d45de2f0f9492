#pragma once
// Engine service of the UI: lays out every canvas once per frame, in the render phase (after
// the late frame), headless or not. Attached to the world when the first canvas wakes.
#include "platform/core/World.h"

namespace engine {

class UiSystem final : public System {
public:
    static UiSystem& Get();
    void Render() override;
};

}  // namespace engine
