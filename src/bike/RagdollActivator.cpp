/*
 * Swaps the ridden bike for loose physics copies of bike, rider and any pillion girl after a hard
 * enough hit, and swaps it back on reset. A collision passes through Throws, which decides, and
 * then ActivateRagdoll, which spawns, poses and launches the copies before switching the bike
 * object off. ReEnableBike destroys the copies and switches the same object on again. Both
 * directions hinge on isRagdollActivated, so a repeated throw or reset does nothing, and each ends
 * by raising its event for listeners such as the camera reset.
 */
#include "bike/RagdollActivator.h"

#include "bike/Character.h"
#include "platform/render/MeshRenderer.h"
#include "bike/RagdollReference.h"

#include <cmath>

#include "bike/BikeSeams.h"
#include "bike/CameraController.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Scene.h"
#include "platform/core/World.h"
#include "platform/physics/Joint.h"
#include "platform/physics/Physics.h"

namespace TorquixBP_Pro {

using engine::GameObject;
using engine::HumanBodyBones;
using engine::Vector3;

// The instance that woke last is the current one; a second one replaces the first.
void RagdollActivator::Awake() { current_ = this; }

// Until this has run the body and collider references may be unset: Throws then answers false, and
// a forced fall starts its copies at rest.
void RagdollActivator::Start() {
    bikeRigidbody = GetComponent<engine::Rigidbody>();
    if (auto* bike = bikeController.Get()) bikeCollider = bike->bikeReferences.collider;
    onBikeReEnabled.Add([this] { resetCameratoBike(); }, "resetCameratoBike");
}

// Decides without changing anything. Impulse divided by mass is the speed change of the hit, so
// the threshold means the same for light and heavy bikes: 900 N·s on 150 kg gives 6 m/s, which
// throws at a threshold of 5 but not at 6, since the comparison is strict.
bool RagdollActivator::Throws(const Vector3& contactPoint, const Vector3& impulse) const {
    if (isRagdollActivated) return false;
    if (!std::isfinite(impulse.x) || !std::isfinite(impulse.y) || !std::isfinite(impulse.z)) return false;
    auto* bike = bikeController.Get();
    // Heights are compared in the lean transform's own space, so "below" follows the bike when it
    // leans or pitches. A contact level with the collider's centre, or lower, counts as the wheels
    // or underside and never throws. Without a lean transform or collider the side cannot be told,
    // and the hit is ignored.
    if (IgnoreBottomCollision) {
        GameObject* lean = bike ? bike->bikeReferences.LeanTransform.Get() : nullptr;
        auto* col = bikeCollider.Get();
        if (!lean || !col) return false;
        const Vector3 centre = col->transform().TransformPoint(col->center());
        const float contactY = lean->transform().InverseTransformPoint(contactPoint).y;
        const float centreY = lean->transform().InverseTransformPoint(centre).y;
        if (!(contactY > centreY)) return false;
    }
    auto* rb = bikeRigidbody.Get();
    const float mass = rb ? rb->mass() : 0.0f;
    if (mass <= 0.0f) return false;
    return engine::Vec3::Magnitude(impulse) / mass > impactThreshold;
}

void RagdollActivator::OnCollisionEnter(const engine::Collision& collision) {
    if (isRagdollActivated || collision.contacts.empty()) return;
    const Vector3& j = collision.impulse;
    if (!std::isfinite(j.x) || !std::isfinite(j.y) || !std::isfinite(j.z)) {
        engine::Debug::LogWarning("RagdollActivator: contact without a finite impulse ignored");
        return;
    }
    // The first contact point stands for the whole collision, while the impulse is the collision's
    // own.
    if (!Throws(collision.contacts.front().point, j)) return;
    ActivateRagdoll();
    // Raised here and not in ActivateRagdoll, so a forced fall does not bring up the screen.
    if (RideSeams::wastedScreen) RideSeams::wastedScreen();
}

void RagdollActivator::ForceActivateRagdoll() {
    if (!isRagdollActivated) ActivateRagdoll();
}

void RagdollActivator::ResetBike() {
    if (isRagdollActivated) ReEnableBike();
}

// Returns null for an empty address without logging, which lets a copy be left out; an address
// with no template is logged. The copy has no parent, so switching the bike off does not hide it.
GameObject* RagdollActivator::Spawn(const std::string& address) {
    if (address.empty()) return nullptr;
    auto* bike = bikeController.Get();
    GameObject* lean = bike ? bike->bikeReferences.LeanTransform.Get() : nullptr;
    const engine::Transform& at = lean ? lean->transform() : transform();
    GameObject* g = nullptr;
    {
        engine::Batch batch;  // placed before its bodies wake
        g = engine::Templates::Instantiate(address, nullptr);
        if (g) g->transform().SetPositionAndRotation(at.position(), at.rotation());
    }
    if (!g) engine::Debug::LogWarning("RagdollActivator: no template at '" + address + "'");
    return g;
}

// The order matters: pose first, then joints, then velocities, and the bike goes off last. The
// girl check and the clothing colours read activeInHierarchy, which would be false for anything
// parented under this object once it is off.
void RagdollActivator::ActivateRagdoll() {
    isRagdollActivated = true;
    // The copies spawn overlapping at the same place, so rider and bike bodies on these layers
    // would otherwise shove each other apart. ReEnableBike leaves both layer settings in force.
    engine::Physics::IgnoreLayerCollision(kRagdollLayer, kDummyBikeLayer, true);
    // Bones never collide with each other either: a ragdoll folded on a seat would push
    // itself apart.
    engine::Physics::IgnoreLayerCollision(kRagdollLayer, kRagdollLayer, true);
    bikeRagdollInstance = Spawn(dummyBikePrefab);
    characterRagdoll_ = Spawn(characterRagdollPrefab);
    // The girl flies off only when one rides along.
    auto* girl = girlAnimator.Get();
    if (girl && girl->gameObject()->activeInHierarchy()) girlRagdoll_ = Spawn(girlRagdollPrefab);

    auto pose = [](engine::Animator* live, GameObject* ragdoll) {
        auto* rig = ragdoll ? ragdoll->GetComponent<engine::Animator>() : nullptr;
        if (ragdoll && !rig) engine::Debug::LogWarning("RagdollActivator: '" + ragdoll->name() + "' has no bones to pose");
        if (!live || !rig) return;
        for (int b = 0; b < static_cast<int>(HumanBodyBones::LastBone); ++b) {
            GameObject* from = live->GetBoneTransform(static_cast<HumanBodyBones>(b));
            GameObject* to = rig->GetBoneTransform(static_cast<HumanBodyBones>(b));
            if (!from || !to) continue;  // a bone missing on either side skips that pair
            // Position too: the bones are loose bodies, so a turned limb must not leave a gap.
            to->transform().SetPositionAndRotation(from->transform().position(), from->transform().rotation());
        }
    };
    pose(characterAnimator.Get(), characterRagdoll_.Get());
    pose(girlAnimator.Get(), girlRagdoll_.Get());
    WearRiderColours();

    auto* rb = bikeRigidbody.Get();
    const Vector3 v = rb ? rb->velocity() : Vector3(0.0f);
    const Vector3 w = rb ? rb->angularVelocity() : Vector3(0.0f);
    // A copy that was not spawned is null here and skipped.
    for (GameObject* inst : {bikeRagdollInstance.Get(), characterRagdoll_.Get(), girlRagdoll_.Get()}) {
        if (!inst) continue;
        // The joints hold the bones where the pose put them.
        for (auto* j : inst->GetComponentsInChildren<engine::Joint>(true)) {
            j->Detach();
            j->Attach();
        }
        // Every body gets the bike's full velocity and spin, so the copies carry on with its
        // motion instead of dropping on the spot.
        for (auto* body : inst->GetComponentsInChildren<engine::Rigidbody>(true)) {
            body->SetVelocity(v);
            body->SetAngularVelocity(w);
        }
    }
    gameObject()->SetActive(false);
    onRagdollActivated.Invoke();
}

// The thrown rider keeps the colours of what the riding one wears: its top from the shirt (or
// the suit), its legs from the trousers (or the suit).
void RagdollActivator::WearRiderColours() {
    engine::Animator* live = characterAnimator.Get();
    GameObject* ragdoll = characterRagdoll_.Get();
    auto* refs = ragdoll ? ragdoll->GetComponent<RagdollReference>() : nullptr;
    auto* rider = live ? live->GetComponent<Character>() : nullptr;
    if (!refs || !rider) return;
    // Writes the colour and returns true if the piece is worn, visible and has a material;
    // otherwise the output stays untouched and the caller tries the next piece.
    auto colourOf = [](const engine::Ref<GameObject>& piece, engine::Color& out) {
        GameObject* g = piece.Get();
        auto* r = g && g->activeInHierarchy() ? g->GetComponentInChildren<engine::MeshRenderer>(true) : nullptr;
        if (!r || !r->sharedMaterial) return false;
        out = r->sharedMaterial->color;
        return true;
    };
    engine::Color c;
    // The suit is asked first and wins over the shirt. With neither visible, the ragdoll keeps its
    // own colour.
    if (refs->top && (colourOf(rider->setOn, c) || colourOf(rider->shirtOn, c))) refs->top->color = c;
    if (refs->legs && (colourOf(rider->setOn, c) || colourOf(rider->pantsOn, c))) refs->legs->color = c;
}

// The bike is not moved: it returns where it was switched off, with its lean cleared and at rest,
// so the speed it crashed with does not carry over.
void RagdollActivator::ReEnableBike() {
    if (!isRagdollActivated) return;
    for (GameObject* inst : {bikeRagdollInstance.Get(), characterRagdoll_.Get(), girlRagdoll_.Get()})
        if (inst) engine::Destroy(inst);
    bikeRagdollInstance.Reset();
    characterRagdoll_.Reset();
    girlRagdoll_.Reset();
    hipTransform.Reset();
    gameObject()->SetActive(true);
    if (auto* bike = bikeController.Get()) {
        bike->canAccelerate = true;
        bike->bikeAudio.engineSound.pitch = bike->bikeAudio.minPitch;
        if (GameObject* lean = bike->bikeReferences.LeanTransform.Get())
            lean->transform().SetLocalRotation(engine::Quat::identity);
    }
    if (auto* rb = bikeRigidbody.Get()) {
        rb->SetVelocity(Vector3(0.0f));
        rb->SetAngularVelocity(Vector3(0.0f));
    }
    // Cleared before the event, so listeners already see the bike as riding and a new throw is
    // possible again.
    isRagdollActivated = false;
    onBikeReEnabled.Invoke();
}

// Needs the posed rider copy, so it has an effect only between ActivateRagdoll and ReEnableBike.
// With no rider copy it returns silently.
void RagdollActivator::setCameraTargetToRagdoll() {
    GameObject* rider = characterRagdoll_.Get();
    auto* rig = rider ? rider->GetComponent<engine::Animator>() : nullptr;
    GameObject* hips = rig ? rig->GetBoneTransform(HumanBodyBones::Hips) : nullptr;
    if (!hips) {
        if (rider) engine::Debug::LogWarning("RagdollActivator: '" + rider->name() + "' has no hips; the camera stays put");
        return;
    }
    hipTransform = hips;
    if (auto* cc = cameraController.Get()) cc->SetCameratarget(hips, hips);
}

void RagdollActivator::resetCameratoBike() {
    if (auto* cc = cameraController.Get()) cc->resetCameratarget();
}

}  // namespace TorquixBP_Pro
