#pragma once
// Preset child positions: SetChildPos moves the given transforms onto the presets by index.
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/GameObject.h"

namespace engine {
class Transform;
}

class ShapeTransform : public engine::Component {
public:
    std::vector<int> steps;
    // The preset positions are these objects' local positions (destroyed ones are skipped).
    std::vector<engine::Ref<engine::GameObject>> posList;

    int totalPos() const { return static_cast<int>(posList.size()); }
    // Entry i of transforms takes the local position of preset i; missing and absent entries are
    // skipped, and so is a null list.
    ShapeTransform* SetChildPos(const std::vector<engine::Transform*>* transforms);
};
