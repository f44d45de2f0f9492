#pragma once
// Throws the rider (and the girl riding along) off as ragdolls when the bike hits something
// hard above its middle or breaks: a loose dummy bike and the ragdolls take the bike's pose and
// motion, and the live bike is switched off until it is restored.
#include <string>

#include "bike/TorquixBikeControllerPro.h"
#include "platform/anim/Animator.h"
#include "platform/core/ActionList.h"
#include "platform/core/Component.h"
#include "platform/physics/Colliders.h"
#include "platform/physics/Rigidbody.h"

namespace TorquixBP_Pro {

class CameraController;

class RagdollActivator : public engine::Component {
public:
    engine::Ref<TorquixBikeControllerPro> bikeController;
    engine::Ref<CameraController> cameraController;
    std::string dummyBikePrefab;        // template addresses; empty when none
    std::string characterRagdollPrefab;
    std::string girlRagdollPrefab;
    engine::Ref<engine::Animator> characterAnimator;
    engine::Ref<engine::Animator> girlAnimator;
    float impactThreshold = 10.0f;
    bool IgnoreBottomCollision = true;
    engine::ActionList onRagdollActivated;
    engine::ActionList onBikeReEnabled;
    engine::Ref<engine::Rigidbody> bikeRigidbody;
    bool isRagdollActivated = false;
    engine::Ref<engine::GameObject> bikeRagdollInstance;
    engine::Ref<engine::GameObject> hipTransform;
    engine::Ref<engine::CapsuleCollider> bikeCollider;

    engine::GameObject* characterRagdollInstance() const { return characterRagdoll_.Get(); }
    engine::GameObject* girlRagdollInstance() const { return girlRagdoll_.Get(); }

    // The latest bike's activator, alive or switched off (the run summary reads it).
    static RagdollActivator* Current() { return current_.Get(); }
    // Layers of the ragdoll bones and of the dummy bike; the two never collide, so the rider
    // is not blown off a bike body that starts where he sits.
    static constexpr int kRagdollLayer = 8;
    static constexpr int kDummyBikeLayer = 9;

    void ForceActivateRagdoll();
    void ResetBike();
    void ReEnableBike();
    void ActivateRagdoll();
    void setCameraTargetToRagdoll();
    void resetCameratoBike();
    // Whether a contact at this world point with this impulse throws the rider.
    bool Throws(const engine::Vector3& contactPoint, const engine::Vector3& impulse) const;

    void Awake() override;
    void Start() override;
    void OnCollisionEnter(const engine::Collision& collision) override;

private:
    void WearRiderColours();
    engine::GameObject* Spawn(const std::string& address);
    engine::Ref<engine::GameObject> characterRagdoll_;
    engine::Ref<engine::GameObject> girlRagdoll_;
    inline static engine::Ref<RagdollActivator> current_;
};

}  // namespace TorquixBP_Pro
