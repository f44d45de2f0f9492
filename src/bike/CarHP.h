#pragma once
// The car's hit points: damage from contacts by tag and strength (the car is heavier, so its
// ladder starts higher than the bike's), windows that shatter, body parts that break off and
// wheels that come away, and when it breaks one popup. Hit points never fall below 0.
#include <string>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/GameObject.h"

namespace engine {
class CarController;
class CarWheel;
class DetachablePart;
class ParticleSystem;
}  // namespace engine

class CarHP : public engine::Component {
public:
    int hp = 100;
    engine::Ref<engine::CarController> carController;
    std::vector<engine::Ref<engine::DetachablePart>> detachParts;  // the first three are used
    std::vector<engine::Ref<engine::CarWheel>> detachWheel;
    engine::Ref<engine::GameObject> glass;
    std::vector<engine::Ref<engine::ParticleSystem>> glassPar;
    engine::Ref<engine::ParticleSystem> exploVFX;
    engine::Ref<engine::ParticleSystem> fireVFX;

    // The saved damage shown at once, without bursts.
    void CarStatus();
    void BreakCarState();
    // The damage of one contact of strength x with an object of that tag (after the obstacle
    // count), as the contact handler applies it.
    void TakeHit(const std::string& tag, float strength);

    void Start() override;
    void OnCollisionEnter(const engine::Collision& collision) override;
    void OnDisable() override;

private:
    int CarId() const;
    void Broken(bool explode);
    bool brokenHandled_ = false;
};
