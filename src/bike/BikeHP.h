#pragma once
// The bike's hit points: damage from contacts by the other object's tag and the contact's
// strength, the obstacle count, and when the bike breaks one popup and the rider thrown off.
// Hit points never fall below 0, and the broken branch runs once per breaking.
#include "platform/core/Component.h"

class BikeHP : public engine::Component {
public:
    int hp = 100;

    void BreakCarState();
    // The damage of one contact of strength x with an object of that tag (after the obstacle
    // count), as the contact handler applies it.
    void TakeHit(const std::string& tag, float strength);

    void Start() override;
    void OnCollisionEnter(const engine::Collision& collision) override;
    void OnDisable() override;

private:
    int BikeId() const;
    bool brokenHandled_ = false;
    // The hit points are the robbery mission's (they started at 100), never saved as the bike's.
    bool missionHp_ = false;
};
