#include "content/BikeTemplates.h"
#include "content/BikeModelBuilder.h"

#include <array>
#include <cmath>

#include "bike/BikeSoundPlayer.h"
#include "bike/SkidmarkController.h"
#include "bike/TorquixBikeControllerPro.h"
#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"
#include "platform/core/World.h"
#include "platform/math/Quaternion.h"
#include "platform/physics/Colliders.h"
#include "platform/physics/Rigidbody.h"
#include "platform/render/Material.h"
#include "platform/render/ParticleSystem.h"

using namespace TorquixBP_Pro;
using engine::GameObject;
using engine::Vector3;

namespace {

// Per-bike tuning. Top speed and acceleration match the catalogue's record (speed / 5, accel),
// which the garage logic overwrites anyway; the shape grows a little with the bike's class.
struct BikeSpec {
    float speed;      // catalogue speed (km/h shown)
    float accel;
    float wheelRadius;
    float wheelbase;
    float mass;
    engine::Color paint;
};

const std::array<BikeSpec, kBikeTemplateCount>& Specs() {
    static const std::array<BikeSpec, kBikeTemplateCount> specs{{
        {150, 8.0f, 0.32f, 1.30f, 160, {0.85f, 0.15f, 0.15f, 1}}, {155, 8.5f, 0.32f, 1.32f, 165, {0.15f, 0.35f, 0.85f, 1}},
        {160, 9.0f, 0.33f, 1.34f, 170, {0.95f, 0.75f, 0.1f, 1}},  {162, 9.0f, 0.33f, 1.34f, 170, {0.2f, 0.7f, 0.3f, 1}},
        {170, 10.0f, 0.34f, 1.36f, 175, {0.9f, 0.9f, 0.9f, 1}},   {175, 10.0f, 0.34f, 1.38f, 180, {0.1f, 0.1f, 0.1f, 1}},
        {180, 10.5f, 0.34f, 1.40f, 185, {0.6f, 0.2f, 0.7f, 1}},   {184, 11.0f, 0.35f, 1.40f, 185, {1.0f, 0.45f, 0.1f, 1}},
        {188, 11.5f, 0.35f, 1.42f, 190, {0.1f, 0.6f, 0.7f, 1}},   {192, 12.0f, 0.35f, 1.42f, 190, {0.75f, 0.1f, 0.3f, 1}},
        {195, 12.0f, 0.36f, 1.44f, 195, {0.3f, 0.3f, 0.35f, 1}},  {198, 12.5f, 0.36f, 1.44f, 195, {0.9f, 0.85f, 0.2f, 1}},
        {202, 13.0f, 0.36f, 1.46f, 200, {0.2f, 0.2f, 0.8f, 1}},   {206, 13.0f, 0.37f, 1.46f, 200, {0.8f, 0.3f, 0.1f, 1}},
        {210, 13.5f, 0.37f, 1.48f, 205, {0.1f, 0.5f, 0.2f, 1}},   {214, 14.0f, 0.37f, 1.48f, 205, {0.95f, 0.95f, 0.95f, 1}},
        {218, 14.0f, 0.38f, 1.50f, 210, {0.5f, 0.1f, 0.1f, 1}},   {222, 14.5f, 0.38f, 1.50f, 210, {0.1f, 0.3f, 0.6f, 1}},
        {228, 14.8f, 0.38f, 1.52f, 215, {0.85f, 0.65f, 0.2f, 1}}, {235, 15.0f, 0.39f, 1.55f, 220, {0.05f, 0.05f, 0.05f, 1}},
    }};
    return specs;
}

constexpr float kFrontAngle = 15.0f;
constexpr float kRearAngle = 0.0f;
constexpr float kBodyClearance = 0.3f;  // root (capsule centre) above the wheel parents
constexpr float kBarsHeight = 0.35f;    // handlebar above the root
constexpr float kBarsForward = 0.42f;   // handlebar ahead of the root, in wheelbases

float Reach(float r, float angle) { return r + r / std::cos(angle * engine::Mathf::Deg2Rad); }

// Height of the wheel parents above the ground at rest: where the mean compression carries
// gravity with the default spring (F = spring x compression x (1 - stick) = g).
float ParentRestHeight(float r) {
    const BikeSuspension s;
    const BikeSettings g;
    const float c = g.gravity / (s.SpringForce * (1.0f - s.groundStickFactor));
    const float rf = Reach(r, kFrontAngle), rr = Reach(r, kRearAngle);
    // c = ((rf - h') / rf + (rr - h') / rr) / 2 with h' = h + r, the ray's hit distance.
    const float hit = (2.0f - 2.0f * c) / (1.0f / rf + 1.0f / rr);
    return hit - r;
}

GameObject* Node(const char* name, GameObject* parent, const Vector3& local) {
    GameObject* g = GameObject::Create(name, parent);
    g->transform().SetLocalPosition(local);
    return g;
}

GameObject* Wheel(const char* parentName, const char* name, GameObject* lean, float z, float height,
                  const BikeLooks& looks, GameObject*& wheelOut) {
    GameObject* parent = Node(parentName, lean, {0.0f, height, z});
    wheelOut = Node(name, parent, {0.0f, 0.0f, 0.0f});
    BikeModelBuilder::BuildWheel(wheelOut, looks);
    return parent;
}

GameObject* BuildBike(int id, GameObject* parent) {
    const BikeSpec& spec = Specs()[static_cast<size_t>(id)];
    const float r = spec.wheelRadius, wb = spec.wheelbase;
    const float ph = ParentRestHeight(r);
    const float H = BikeRestHeight(id);

    GameObject* root = GameObject::Create("Motor_" + std::to_string(id), parent);
    root->SetTag("Player");
    GameObject* rotator = Node("Rotator", root, Vector3(0.0f));
    GameObject* colliderNode = Node("Collider", rotator, Vector3(0.0f));
    auto* capsule = colliderNode->AddComponent<engine::CapsuleCollider>();
    capsule->SetDirection(2);
    capsule->SetRadius(0.25f);
    capsule->SetHeight(wb + 0.3f);

    // The wheelie pivots on the rear contact point, the lean on the ground line.
    GameObject* wheelie = Node("WheelieTransform", rotator, {0.0f, -H, -wb * 0.5f});
    GameObject* lean = Node("LeanTransform", wheelie, {0.0f, 0.0f, wb * 0.5f});
    GameObject* model = Node("BikeModel", lean, {0.0f, H, 0.0f});
    BikeLooks looks;
    looks.wheelRadius = r;
    looks.wheelbase = wb;
    looks.rideHeight = H;
    looks.barsHeight = kBarsHeight;
    looks.barsForward = wb * kBarsForward;
    looks.paint = spec.paint;
    GameObject* body = BikeModelBuilder::BuildBody(model, looks);
    GameObject* front = nullptr;
    GameObject* rear = nullptr;
    GameObject* frontParent = Wheel("FrontWheelParent", "FrontWheel", lean, wb * 0.5f, ph, looks, front);
    GameObject* rearParent = Wheel("RearWheelParent", "RearWheel", lean, -wb * 0.5f, ph, looks, rear);
    GameObject* steerParent = Node("BikeSteeringParent", lean, {0.0f, H + kBarsHeight, wb * kBarsForward});
    GameObject* steering = Node("BikeSteering", steerParent, Vector3(0.0f));
    GameObject* bars = BikeModelBuilder::BuildHandlebar(steering, looks);
    GameObject* targets = Node("BikerAnimationTargets", lean, {0.0f, H + 0.3f, 0.0f});

    auto* rb = root->AddComponent<engine::Rigidbody>();
    rb->SetMass(spec.mass);
    rb->SetConstraints(engine::RigidbodyConstraints::FreezeRotation);

    auto* bike = root->AddComponent<TorquixBikeControllerPro>();
    auto& refs = bike->bikeReferences;
    refs.Rotator = rotator;
    refs.WheelieTransform = wheelie;
    refs.LeanTransform = lean;
    refs.FrontWheelParent = frontParent;
    refs.RearWheelParent = rearParent;
    refs.FrontWheel = front;
    refs.RearWheel = rear;
    refs.BikeSteering = steering;
    refs.BikeSteeringParent = steerParent;
    refs.SteeringMeshes = bars;
    refs.BikeModel = model;
    refs.BodyMesh = body;
    refs.BikeRb = rb;
    refs.collider = capsule;
    refs.skidmarksPrefab = "Bike/Skidmarks.prefab";
    refs.tireSmokePrefab = "Bike/TireSmoke.prefab";
    refs.BikerAnimationTargets = targets;
    BikeSoundPlayer::AddTo(root);

    auto& g = bike->bikeGeometry;
    g.FrontWheelRadius = g.RearWheelRadius = r;
    g.FrontWheelWidth = g.RearWheelWidth = 0.12f;
    g.FrontWheelAngle = kFrontAngle;
    g.RearWheelAngle = kRearAngle;
    auto& s = bike->bikeSettings;
    s.maxSpeed = spec.speed / 5.0f;
    s.acceleration = spec.accel;
    // Five thresholds spread below the top speed, so every gear is reached.
    const float fractions[5] = {0.2f, 0.4f, 0.6f, 0.8f, 0.92f};
    bike->gearSpeeds.clear();
    for (float f : fractions) bike->gearSpeeds.push_back(static_cast<int>(std::lround(s.maxSpeed * f)));
    return root;
}

GameObject* BuildSkidmarks(GameObject* parent) {
    GameObject* g = GameObject::Create("Skidmarks", parent);
    auto* marks = g->AddComponent<SkidmarkController>();
    // The marks' darkness is their vertices' alpha; they lie flat on the ground and need no light.
    auto material = engine::Material::Create("Skidmarks", {0.0f, 0.0f, 0.0f, 1.0f});
    material->transparent = true;
    material->unlit = true;
    material->doubleSided = true;
    marks->SkidmarkMaterial = material;
    return g;
}

GameObject* BuildTireSmoke(GameObject* parent) {
    GameObject* g = GameObject::Create("TireSmoke", parent);
    auto* ps = g->AddComponent<engine::ParticleSystem>();
    ps->playOnAwake = false;
    ps->startSize = 0.8f;
    ps->startLifetime = 1.2f;
    ps->startSpeed = 0.6f;
    ps->emissionRate = 30.0f;
    ps->gravityModifier = -0.05f;
    return g;
}

}  // namespace

std::string BikeTemplateAddress(int id) { return "Motor/Motor_" + std::to_string(id) + ".prefab"; }

float BikeRestHeight(int id) {
    if (id < 0 || id >= kBikeTemplateCount) return 0.0f;
    return ParentRestHeight(Specs()[static_cast<size_t>(id)].wheelRadius) + kBodyClearance;
}

GameObject* SpawnBike(int id, const Vector3& groundPoint, float yawDegrees, GameObject* parent) {
    if (id < 0 || id >= kBikeTemplateCount) return nullptr;
    GameObject* bike = nullptr;
    {
        engine::Batch batch;
        bike = engine::Templates::Instantiate(BikeTemplateAddress(id), parent);
        if (bike)
            bike->transform().SetPositionAndRotation(groundPoint + Vector3(0.0f, BikeRestHeight(id) + 0.02f, 0.0f),
                                                     engine::Quat::Euler(0.0f, yawDegrees, 0.0f));
    }
    return bike;
}

void RegisterBikeTemplates() {
    for (int id = 0; id < kBikeTemplateCount; ++id)
        engine::Templates::Register(BikeTemplateAddress(id), [id](GameObject* parent) { return BuildBike(id, parent); });
    engine::Templates::Register("Bike/Skidmarks.prefab", BuildSkidmarks);
    engine::Templates::Register("Bike/TireSmoke.prefab", BuildTireSmoke);
}
