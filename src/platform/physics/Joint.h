#pragma once
// A joint between this object's body and a connected body: a cone-twist joint (a swing cone
// and a twist range about one axis, as shoulders and hips move) or a 6-DoF joint with angular
// limits per axis (knees, elbows). Both bodies must be simulated; the joint holds them at
// the pose they had when it joined. Colliding is off between the two joined bodies.
#include <memory>

#include "platform/core/Component.h"
#include "platform/math/Vector.h"
#include "platform/physics/Rigidbody.h"

class btTypedConstraint;

namespace engine {

class Joint : public Component {
public:
    enum class Kind { ConeTwist, SixDof };

    Kind kind = Kind::ConeTwist;
    Ref<Rigidbody> connectedBody;
    Vector3 anchor{0.0f};          // in this object's frame
    Vector3 axis{1.0f, 0.0f, 0.0f};  // twist axis (cone-twist) or x axis (6-DoF), in this object's frame
    // Degrees. Cone-twist: swing spans and the twist span (symmetric). 6-DoF: limits about x, y, z.
    float swingSpan1 = 45.0f, swingSpan2 = 45.0f, twistSpan = 30.0f;
    Vector3 lowAngular{-30.0f, -5.0f, -5.0f};
    Vector3 highAngular{30.0f, 5.0f, 5.0f};

    // Joins at the bodies' current poses (both must be alive and simulated). False otherwise.
    bool Attach();
    void Detach();
    bool attached() const { return constraint_ != nullptr && inWorld_; }

    Joint();
    void OnEnable() override;
    void FixedUpdate() override;
    void OnDisable() override;
    ~Joint() override;

private:
    friend void DetachJointConstraint(btTypedConstraint* c);
    std::unique_ptr<btTypedConstraint> constraint_;
    bool inWorld_ = false;
    bool failedOnce_ = false;
};

}  // namespace engine
