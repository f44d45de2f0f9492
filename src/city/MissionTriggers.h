#pragma once
// The trigger components of the mission levels; each reacts only to the bike (tag "Player").
#include "platform/core/Component.h"
#include "platform/core/Object.h"

namespace engine {
class Collider;
class GameObject;
}  // namespace engine

// A time-trial checkpoint.
class ShipPoint : public engine::Component {
public:
    void OnTriggerEnter(engine::Collider* other) override;
};

// The finish: the win screen, whatever the mission type.
class EndShipPoint : public engine::Component {
public:
    void OnTriggerEnter(engine::Collider* other) override;
    bool fired() const { return fired_; }

private:
    bool fired_ = false;
};

// The finish of the ramp course.
class MegaRampFinnishPoint : public engine::Component {
public:
    void OnTriggerEnter(engine::Collider* other) override;
    bool fired() const { return fired_; }

private:
    bool fired_ = false;
};

// A ZigZag gate.
class ZigZagPoint : public engine::Component {
public:
    void OnTriggerEnter(engine::Collider* other) override;
};

// A marker whose item hides while the bike is inside it.
class CheckPoint : public engine::Component {
public:
    engine::Ref<engine::GameObject> item;
    void OnTriggerEnter(engine::Collider* other) override;
    void OnTriggerExit(engine::Collider* other) override;
};

// Marks the delivery level.
class CarShipperMission : public engine::Component {};
