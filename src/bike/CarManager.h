#pragma once
// The car's explosion effect, played from an editor binding.
#include "platform/core/Component.h"
#include "platform/core/Object.h"

namespace engine {
class ParticleSystem;
}

class CarManager : public engine::Component {
public:
    engine::Ref<engine::ParticleSystem> exploPar;
    void ExplodeCar();
};
