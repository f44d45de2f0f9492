#pragma once
// The rider seated on a bike, as bones driven by the rig (hips, spine, chest, head, arms to the
// grips, legs to the pegs), dressed through the outfit slots; and the rider ragdoll template
// of the same proportions.
#include <string>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/math/Color.h"

namespace engine {
class GameObject;
class Animator;
}
namespace TorquixBP_Pro {
class TorquixBikeControllerPro;
}

struct RiderFrame {
    float hub = -0.3f;          // wheel centres' height in BikeModel space
    float seatZ = -0.2f;
    float barsHeight = 0.35f;
    float barsForward = 0.57f;
    float groundY = -0.6f;      // the ground in BikeModel space
    engine::Color accent{0.85f, 0.15f, 0.15f, 1.0f};
};

// Builds the rider under `model` (BikeModel), its pose targets under `targets` (a node at
// BikeModel's origin), grip targets under `steering`, and the animation controller for `bike`.
// Answers the rider's animator (the humanoid bones).
engine::Animator* BuildRider(engine::GameObject* model, engine::GameObject* targets, engine::GameObject* steering,
                             TorquixBP_Pro::TorquixBikeControllerPro* bike, const RiderFrame& frame);

// The garage's rider ("Character.prefab"): the same figure and outfit slots, standing, feet at
// the parent's origin, facing +Z.
engine::GameObject* BuildStandingRider(engine::GameObject* parent);

// The girl riding pillion, off until a girl rides along (see GirlModels.h).
engine::Animator* BuildPillion(engine::GameObject* model, const RiderFrame& frame);

// "Bike/RiderRagdoll.prefab" and "Bike/GirlRagdoll.prefab": loose bone bodies joined at the
// rider's joints.
inline constexpr const char* kRiderRagdollAddress = "Bike/RiderRagdoll.prefab";
inline constexpr const char* kGirlRagdollAddress = "Bike/GirlRagdoll.prefab";
void RegisterRiderTemplates();
