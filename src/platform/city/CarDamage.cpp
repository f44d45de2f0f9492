/*
 * Breaks a joined part off its car as a free rigid body, and hands wheel removal to the controller
 * found on or above the damage component.
 */
#include "platform/city/CarDamage.h"

#include "platform/city/CarController.h"
#include "platform/core/GameObject.h"
#include "platform/physics/Colliders.h"
#include "platform/physics/Rigidbody.h"

namespace engine {

void DetachablePart::CheckJoint() {
    if (broken_) return;
    broken_ = true;
    GameObject* g = gameObject();
    // The car has to be found before the part loses its parent below, or its velocity could not be
    // passed on.
    Rigidbody* car = g->parent() ? g->parent()->GetComponentInParent<Rigidbody>() : nullptr;
    const Vector3 carVelocity = car ? car->velocity() : Vector3(0.0f);
    g->transform().SetParent(nullptr, true);
    if (!g->GetComponent<Collider>()) g->AddComponent<BoxCollider>();
    auto* rb = g->GetComponent<Rigidbody>();
    if (!rb) rb = g->AddComponent<Rigidbody>();
    rb->SetMass(mass);
    rb->SetVelocity(carVelocity + Vector3(0.0f, 1.5f, 0.0f));
}

CarController* CarDamage::controller() {
    if (!carController) carController = GetComponentInParent<CarController>();
    return carController.Get();
}

void CarDamage::DetachWheel(CarWheel* wheel) {
    if (CarController* c = controller()) c->DetachWheel(wheel);
}

}  // namespace engine
