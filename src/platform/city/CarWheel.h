#pragma once
// One wheel of a car: an object under the car at the wheel's centre when the springs are at
// rest, with the wheel's picture as its child (`model`). The car controller reads it when the
// car is built and moves the model with the wheel's suspension, steering and spin.
#include "platform/core/Component.h"
#include "platform/core/Object.h"

namespace engine {

class GameObject;

class CarWheel : public Component {
public:
    float radius = 0.38f;
    float suspensionDistance = 0.3f;  // spring length at rest
    bool steer = false;
    bool drive = false;
    bool handbrake = false;  // the hand brake holds it
    Ref<GameObject> model;   // turned with the wheel; the first child when unset

    // Slot in the car's vehicle; -1 until the car is built.
    int index() const { return index_; }
    bool detached() const { return detached_; }
    bool grounded() const { return grounded_; }
    float skid() const { return skid_; }

private:
    friend class CarController;
    int index_ = -1;
    bool detached_ = false;
    bool grounded_ = false;
    float skid_ = 0.0f;
};

}  // namespace engine
