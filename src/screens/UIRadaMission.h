#pragma once
// The time trial's score panel: each checkpoint passed adds the speed shown at that moment.
#include "platform/core/Component.h"
#include "platform/core/Object.h"

namespace engine {
class GameObject;
class Text;
}  // namespace engine

class UIRadaMission : public engine::Component {
public:
    engine::Ref<engine::Text> txtScore;
    engine::Ref<engine::Text> txtPlus;
    engine::Ref<engine::GameObject> gbPlus;
    float score = 0.0f;

    // One checkpoint passed.
    void Plus();

    void OnDisable() override;
};
