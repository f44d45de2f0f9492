#pragma once
// A car's damage: wheels that come off and body parts on joints that break. A part that
// breaks leaves the car as a loose body with the car's motion; so does a detached wheel.
#include "platform/core/Component.h"
#include "platform/core/Object.h"

namespace engine {

class CarController;
class CarWheel;

// A body part (bumper, door, bonnet) held to the car by a joint.
class DetachablePart : public Component {
public:
    float mass = 15.0f;
    bool broken() const { return broken_; }
    // The joint gives: the part falls off. Nothing when it has already.
    void CheckJoint();

private:
    bool broken_ = false;
};

class CarDamage : public Component {
public:
    // The car it damages; found on this object or above it when unset.
    Ref<CarController> carController;

    CarController* controller();
    void DetachWheel(CarWheel* wheel);
    void CheckJoint(DetachablePart* part) {
        if (part) part->CheckJoint();
    }
};

}  // namespace engine
