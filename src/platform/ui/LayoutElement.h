#pragma once
// Overrides of a node's layout sizes; a negative value means "not set".
#include "platform/core/Component.h"

namespace engine {

class LayoutElement : public Component {
public:
    void Awake() override;
    bool ignoreLayout = false;
    float minWidth = -1.0f, minHeight = -1.0f;
    float preferredWidth = -1.0f, preferredHeight = -1.0f;
    float flexibleWidth = -1.0f, flexibleHeight = -1.0f;

    float min(int axis) const { return axis == 0 ? minWidth : minHeight; }
    float preferred(int axis) const { return axis == 0 ? preferredWidth : preferredHeight; }
    float flexible(int axis) const { return axis == 0 ? flexibleWidth : flexibleHeight; }
};

}  // namespace engine
