/*
 * Turns a bike id into a tree of primitives with physics, controller, rider, cameras and crash
 * wiring. RegisterBikeTemplates stores a builder under each address; SpawnBike later instantiates
 * by address and places the result before its components wake. One table row supplies size, tuning
 * and paint. The rest height derived from the wheel radius ties the parts together: a live bike's
 * root is that far above the ground, while a crash dummy's root is on the ground. The builders
 * index the table directly, so SpawnBike, BikePaint and BikeRestHeight check the id's range
 * themselves.
 */
#include "content/BikeTemplates.h"

#include "bike/GirlCustom.h"
#include "content/BikeModelBuilder.h"

#include <array>
#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>

#include "bike/BikeComponent.h"
#include "content/MissionLevels.h"
#include "bike/BikeCustom.h"
#include "bike/BikeHP.h"
#include "bike/BikeSoundPlayer.h"
#include "bike/CameraController.h"
#include "bike/CustomWheel.h"
#include "bike/RagdollActivator.h"
#include "content/GeneratedAssets.h"
#include "content/RiderBuilder.h"
#include "platform/anim/Animator.h"
#include "platform/anim/CameraRig.h"
#include "platform/render/DecalLayer.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/Primitives.h"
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
    // Sets the tyre size and, through the suspension reach, the rest height of the bike.
    float wheelRadius;
    // The wheels sit half of this ahead of and behind the root, so 1.30 puts them at z = 0.65 and
    // -0.65.
    float wheelbase;
    float mass;
    engine::Color paint;
};

// The row's position is the bike id, so inserting a row in the middle renumbers the bikes after
// it. Keep the row count equal to kBikeTemplateCount: extra rows fail to compile, but missing ones
// become zeros, and a zero wheel radius breaks the division in ParentRestHeight.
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

// Both angles are in degrees and serve twice, in ParentRestHeight and in the controller's
// geometry. Taking them from one place keeps the computed rest height in step with the ridden
// bike.
constexpr float kFrontAngle = 15.0f;
constexpr float kRearAngle = 0.0f;
constexpr float kBodyClearance = 0.3f;  // root (capsule centre) above the wheel parents
constexpr float kBarsHeight = 0.35f;    // handlebar above the root
constexpr float kBarsForward = 0.42f;   // handlebar ahead of the root, in wheelbases

// The live bike and its crash dummy share one look.
BikeLooks LooksOf(const BikeSpec& spec, float rideHeight) {
    // paintMaterial is not set here. BuildBike reads it after the body has been built with the
    // same looks object.
    BikeLooks looks;
    looks.wheelRadius = spec.wheelRadius;
    looks.wheelbase = spec.wheelbase;
    looks.rideHeight = rideHeight;
    looks.barsHeight = kBarsHeight;
    looks.barsForward = spec.wheelbase * kBarsForward;
    looks.paint = spec.paint;
    return looks;
}

// Full length of a suspension ray for a wheel of radius r tilted by an angle in degrees. For r =
// 0.32 it is 0.64 at 0 degrees and about 0.651 at 15, because the tilt lengthens the second term.
float Reach(float r, float angle) { return r + r / std::cos(angle * engine::Mathf::Deg2Rad); }

// Height of the wheel parents above the ground at rest: where the mean compression carries
// gravity with the default spring (F = spring x compression x (1 - stick) = g).
float ParentRestHeight(float r) {
    // Default settings stand in for the bike's own. BuildBike leaves gravity, spring force and
    // stick factor unchanged; changing them there without changing this too would spawn bikes at
    // the wrong height.
    const BikeSuspension s;
    const BikeSettings g;
    // The share of its reach by which the average wheel is compressed at rest, as a fraction
    // rather than a length. The stick factor must stay below 1, or the divisor reaches zero.
    const float c = g.gravity / (s.SpringForce * (1.0f - s.groundStickFactor));
    const float rf = Reach(r, kFrontAngle), rr = Reach(r, kRearAngle);
    // c = ((rf - h') / rf + (rr - h') / rr) / 2 with h' = h + r, the ray's hit distance.
    const float hit = (2.0f - 2.0f * c) / (1.0f / rf + 1.0f / rr);
    // Worked example with r = 0.32 and a compression of 0.2: hit = 1.6 / (1.535 + 1.5625), about
    // 0.516, so the wheel parents rest about 0.196 above the ground.
    return hit - r;
}

// The position is relative to the parent, so the offsets in the builders add up down the tree.
GameObject* Node(const char* name, GameObject* parent, const Vector3& local) {
    GameObject* g = GameObject::Create(name, parent);
    g->transform().SetLocalPosition(local);
    return g;
}

// Makes a parent and a wheel inside it, both at the same point. The parent is returned, and the
// wheel and its mesh parts come back through the last two arguments, since the controller needs
// both nodes and Customise needs the parts.
GameObject* Wheel(const char* parentName, const char* name, GameObject* lean, float z, float height,
                  const BikeLooks& looks, GameObject*& wheelOut, WheelParts& parts) {
    GameObject* parent = Node(parentName, lean, {0.0f, height, z});
    wheelOut = Node(name, parent, {0.0f, 0.0f, 0.0f});
    parts = BikeModelBuilder::BuildWheel(wheelOut, looks);
    return parent;
}

// The motor families, by catalogue id: they choose the rim list and the default disc.
MotorType MotorTypeOf(int id) {
    static const MotorType types[] = {MotorType::Popular, MotorType::Scooter, MotorType::Sport, MotorType::X,
                                      MotorType::King};
    // Four neighbouring ids share a family: 0 to 3 are Popular, and id 9 gives 9 / 4 = 2, which is
    // Sport. The remainder keeps the index inside the array for ids of 20 and above; a negative id
    // could still fall outside it.
    return types[(id / 4) % 5];
}

CustomWheel* Customise(GameObject* wheel, const WheelParts& parts) {
    auto* c = wheel->AddComponent<CustomWheel>();
    c->tire = parts.tyre;
    c->rimMesh = parts.rim;
    c->dishBrake = parts.disc;
    return c;
}

// Two free-look cameras over the bike's Rotator: a low chase camera and a high, wide one.
GameObject* BuildCameraRig(GameObject* root, GameObject* rotator, TorquixBikeControllerPro* bike) {
    // The bike must exist before the rig because the rig stores a pointer to it. BuildBike passes
    // the rig back to the controller afterwards.
    GameObject* rigGo = GameObject::Create("CameraController", root);
    auto* rig = rigGo->AddComponent<CameraController>();
    rig->bikeController = bike;
    // One row per camera, holding three pairs of numbers, one pair per orbit. Orbit o reads
    // entries 2o and 2o + 1, so the middle orbit of the chase camera gets 1.8 and 4.3.
    const std::array<std::array<float, 6>, 2> orbits{{{3.2f, 2.8f, 1.8f, 4.3f, 0.9f, 3.7f},
                                                      {6.0f, 5.0f, 3.6f, 8.5f, 1.6f, 7.5f}}};
    const float y[2] = {0.4f, 0.55f};
    for (int i = 0; i < 2; ++i) {
        GameObject* g = GameObject::Create(i == 0 ? "FreeLook_Chase" : "FreeLook_Wide", rigGo);
        auto* cam = g->AddComponent<engine::FreeLookCamera>();
        cam->Follow = rotator;
        cam->LookAt = rotator;
        for (int o = 0; o < 3; ++o) {
            cam->m_Orbits[static_cast<size_t>(o)] = {orbits[static_cast<size_t>(i)][static_cast<size_t>(o * 2)],
                                                     orbits[static_cast<size_t>(i)][static_cast<size_t>(o * 2 + 1)]};
            cam->AddRigNoise(o);
        }
        // The start value and the centre are the same, so the camera begins at its own neutral
        // height.
        cam->yAxisValue = y[i];
        cam->yAxisCentre = y[i];
        cam->lookAtHeight = 0.9f;
        rig->cameras.push_back(cam);
        if (i > 0) g->SetActive(false);  // one camera at a time
    }
    rigGo->SetActive(false);  // the bike switches it on outside the garage
    return rigGo;
}

// The win camera: circles the bike once, looking at it.
engine::Animator* BuildCamWin(GameObject* root, GameObject* rotator) {
    GameObject* g = GameObject::Create("CamWin", root);
    auto* vc = g->AddComponent<engine::VirtualCamera>();
    // The camera object is switched off below, so this priority has no effect until something
    // activates it.
    vc->priority = 100;
    vc->LookAt = rotator;
    vc->fieldOfView = 50.0f;
    auto clip = std::make_shared<engine::AnimationClip>();
    clip->name = "CamWin";
    clip->length = 6.0f;
    clip->loop = true;
    std::vector<engine::Keyframe> xs, zs, ys;
    // Nine keys make eight equal steps, 0.75 seconds apart. The last angle is one full turn past
    // the first, so both keys hold the same position and the loop has no jump. The first key is at
    // about x = 2.26, y = 1.97, z = 3.30, and the height rises and falls twice per turn.
    for (int k = 0; k <= 8; ++k) {
        const float t = 6.0f * k / 8.0f, a = 6.2832f * k / 8.0f + 0.6f;
        xs.push_back({t, 4.0f * std::sin(a), 0, 0});
        zs.push_back({t, 4.0f * std::cos(a), 0, 0});
        ys.push_back({t, 1.6f + 0.4f * std::sin(a * 2.0f), 0, 0});
    }
    clip->bindings = {{"", engine::AnimatedProperty::PositionX, engine::AnimationCurve(xs)},
                      {"", engine::AnimatedProperty::PositionY, engine::AnimationCurve(ys)},
                      {"", engine::AnimatedProperty::PositionZ, engine::AnimationCurve(zs)}};
    auto* anim = g->AddComponent<engine::Animator>();
    anim->AddState({"CamWin", clip, 1.0f});
    g->SetActive(false);
    return anim;
}

// The order matters here: the nodes come first, then the components that point to them, then the
// rider, cameras and crash handling, which need the controller. The id must be from 0 to
// kBikeTemplateCount - 1, as it indexes the table unchecked.
GameObject* BuildBike(int id, GameObject* parent) {
    const BikeSpec& spec = Specs()[static_cast<size_t>(id)];
    const float r = spec.wheelRadius, wb = spec.wheelbase;
    const float ph = ParentRestHeight(r);
    const float H = BikeRestHeight(id);

    // The root stands at the rest height H above the ground, so ground level is -H in its local
    // space.
    GameObject* root = GameObject::Create("Motor_" + std::to_string(id), parent);
    root->SetTag("Player");
    GameObject* rotator = Node("Rotator", root, Vector3(0.0f));
    GameObject* colliderNode = Node("Collider", rotator, Vector3(0.0f));
    auto* capsule = colliderNode->AddComponent<engine::CapsuleCollider>();
    capsule->SetDirection(2);
    capsule->SetRadius(0.25f);
    // The length follows the wheelbase: 1.30 gives a capsule of 1.6, reaching past both wheel
    // centres.
    capsule->SetHeight(wb + 0.3f);

    // The wheelie pivots on the rear contact point, the lean on the ground line.
    GameObject* wheelie = Node("WheelieTransform", rotator, {0.0f, -H, -wb * 0.5f});
    // The two offsets along z cancel out, which puts the lean pivot on the ground directly below
    // the root.
    GameObject* lean = Node("LeanTransform", wheelie, {0.0f, 0.0f, wb * 0.5f});
    // Raising the model by H undoes the drop to the ground, so its origin coincides with the root
    // while it still turns about the pivots below. Positions under the model are therefore
    // measured from the root, and those directly under the lean node from the ground.
    GameObject* model = Node("BikeModel", lean, {0.0f, H, 0.0f});
    // Use this one object for the body, wheels and bars; its paint material is also needed later
    // for the crash dummy.
    BikeLooks looks = LooksOf(spec, H);
    GameObject* body = BikeModelBuilder::BuildBody(model, looks);
    GameObject* front = nullptr;
    GameObject* rear = nullptr;
    WheelParts frontParts, rearParts;
    GameObject* frontParent = Wheel("FrontWheelParent", "FrontWheel", lean, wb * 0.5f, ph, looks, front, frontParts);
    GameObject* rearParent = Wheel("RearWheelParent", "RearWheel", lean, -wb * 0.5f, ph, looks, rear, rearParts);
    // Measured from the ground because the parent is the lean node, hence the added H. The result
    // is kBarsHeight above the root, the same height RiderFrame is given.
    GameObject* steerParent = Node("BikeSteeringParent", lean, {0.0f, H + kBarsHeight, wb * kBarsForward});
    GameObject* steering = Node("BikeSteering", steerParent, Vector3(0.0f));
    GameObject* bars = BikeModelBuilder::BuildHandlebar(steering, looks);
    GameObject* targets = Node("BikerAnimationTargets", model, Vector3(0.0f));

    // The decal shell over the tank, and the brake light.
    auto* bodyRenderer = body->GetComponent<engine::MeshRenderer>();
    auto decalMaterial = engine::Material::Create("Decal", engine::Color::white());
    decalMaterial->transparent = true;
    GameObject* decal = engine::Primitives::Create(engine::PrimitiveType::Sphere, "Decal", body, engine::Color::white(),
                                                   decalMaterial);
    // Slightly larger than the body, so the shell does not coincide with the surface beneath it.
    decal->transform().SetLocalScale(Vector3(1.03f));
    decal->AddComponent<engine::DecalLayer>()->source = bodyRenderer;
    // The shell starts hidden, with the component kept so it can be enabled later.
    decal->GetComponent<engine::MeshRenderer>()->SetEnabled(false);
    auto lamp = engine::Material::Create("BrakeLight", {1.0f, 0.1f, 0.08f, 1.0f});
    lamp->unlit = true;
    GameObject* brake = engine::Primitives::Create(engine::PrimitiveType::Cube, "BrakeLight", model,
                                                   engine::Color::white(), lamp);
    // In model space r - H is the height of the wheel centres, so the lamp ends up 0.58 above
    // them, close to the rear axle's z.
    brake->transform().SetLocalPosition({0.0f, r - H + 0.58f, -wb * 0.5f + 0.025f});
    brake->transform().SetLocalScale({0.13f, 0.055f, 0.03f});
    brake->SetActive(false);

    // Appearance first: the controller reads the smoke colour when it wakes.
    auto* custom = root->AddComponent<BikeCustom>();
    custom->id = id;
    custom->motorType = MotorTypeOf(id);
    custom->bodyMesh = bodyRenderer;
    custom->wheelF = Customise(front, frontParts);
    custom->wheelR = Customise(rear, rearParts);
    // Instantiation can yield null, in which case the bike is built without a preview and
    // custom->smoke is left as it was.
    GameObject* preview = engine::Templates::Instantiate("Bike/TireSmoke.prefab", rearParent);
    if (preview) {
        preview->SetName("SmokePreview");
        custom->smoke = preview->GetComponent<engine::ParticleSystem>();
    }

    auto* rb = root->AddComponent<engine::Rigidbody>();
    rb->SetMass(spec.mass);
    // Physics moves the root but may not turn it. Lean, wheelie and heading belong to the nodes
    // under it, and the upright root keeps their offsets valid.
    rb->SetConstraints(engine::RigidbodyConstraints::FreezeRotation);

    auto* bike = root->AddComponent<TorquixBikeControllerPro>();
    // A reference into the component, so the assignments below, including the later ones for the
    // camera rig and the ragdoll, write straight into the controller.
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
    // These are addresses rather than objects, and must match the strings used in
    // RegisterBikeTemplates.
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
    // Turns the catalogue's displayed speed into the bike's own units: 150 becomes 30. The
    // summary's speed field multiplies by the same 5 to get back.
    s.maxSpeed = spec.speed / 5.0f;
    s.acceleration = spec.accel;
    // Five thresholds below the top speed, clear of the speeds a bike holds in a full-lock
    // turn and up the test slope, with a margin before each change down.
    const float fractions[5] = {0.22f, 0.47f, 0.68f, 0.84f, 0.94f};
    bike->gearSpeeds.clear();
    // Rounded to whole speeds. A top speed of 30 gives 7, 14, 20, 25 and 28; a top speed of 47
    // gives 10, 22, 32, 39 and 44. The fractions must stay in rising order for the thresholds to
    // rise too.
    for (float f : fractions) bike->gearSpeeds.push_back(static_cast<int>(std::lround(s.maxSpeed * f)));
    // At a top speed of 30 the margin is 2.4. The floor of 2 takes over below a top speed of 25,
    // which is slower than the bikes in the table.
    bike->gearDownshiftMargin = std::max(2.0f, s.maxSpeed * 0.08f);

    // Heights in the frame are relative to the model's origin, which is the root. That makes the
    // hub height r - H and the ground -H; passing heights above the ground would lift the rider by
    // H.
    RiderFrame frame;
    frame.hub = r - H;
    frame.seatZ = -wb * 0.17f;
    frame.barsHeight = kBarsHeight;
    frame.barsForward = wb * kBarsForward;
    frame.groundY = -H;
    frame.accent = spec.paint;
    engine::Animator* riderAnimator = BuildRider(model, targets, steering, bike, frame);
    engine::Animator* girlAnimator = BuildPillion(model, frame);

    auto* component = root->AddComponent<BikeComponent>();
    component->torquixBikeController = bike;
    component->brakeLight = brake;
    component->camWin = BuildCamWin(root, rotator);
    // The GirlCustom is looked up on the object that holds the pillion's animator, so the two must
    // stay together.
    component->girl = girlAnimator->GetComponent<GirlCustom>();
    // The mission guide arrow floats over the bike; the root never turns, so it turns alone.
    component->directionArrow = BuildDirectionArrow(root, kBarsHeight + 1.15f);
    root->AddComponent<BikeHP>();

    // Built after the controller, which it stores; the next line completes the link in the other
    // direction.
    GameObject* rigGo = BuildCameraRig(root, rotator, bike);
    refs.cameraController = rigGo;
    auto* ragdoll = root->AddComponent<RagdollActivator>();
    ragdoll->bikeController = bike;
    ragdoll->cameraController = rigGo->GetComponent<CameraController>();
    // Only the address is stored, so building the live bike does not build its dummy. The same id
    // gives both the same dimensions.
    ragdoll->dummyBikePrefab = DummyBikeAddress(id);
    ragdoll->characterRagdollPrefab = kRiderRagdollAddress;
    ragdoll->characterAnimator = riderAnimator;
    ragdoll->girlRagdollPrefab = kGirlRagdollAddress;
    ragdoll->girlAnimator = girlAnimator;
    // The camera follows the rider's hips while he flies.
    ragdoll->onRagdollActivated.Add([ragdoll] { ragdoll->setCameraTargetToRagdoll(); }, "setCameraTargetToRagdoll");
    // The loose bike wears the live bike's paint.
    std::shared_ptr<engine::Material> paint = looks.paintMaterial;
    // The callback shares ownership of the material, so the paint outlives this function. It looks
    // for the dummy when the event fires, as none exists while the bike is being built.
    ragdoll->onRagdollActivated.Add(
        [ragdoll, paint] {
            GameObject* dummy = ragdoll->bikeRagdollInstance.Get();
            if (!dummy || !paint) return;
            // Inactive children are included. The material's name decides what is repainted, so
            // renaming "Paint" would leave the dummy in its own colour.
            for (auto* r : dummy->GetComponentsInChildren<engine::MeshRenderer>(true))
                if (r->sharedMaterial && r->sharedMaterial->name == "Paint") r->sharedMaterial = paint;
        },
        "paint the dummy bike");
    // The field takes the object that carries the activator, which is the root itself.
    refs.ragdollActivator = root;
    return root;
}

// The loose bike left behind by a crash: the frame and wheels on one tumbling body.
GameObject* BuildDummyBike(int id, GameObject* parent) {
    const BikeSpec& spec = Specs()[static_cast<size_t>(id)];
    const float r = spec.wheelRadius, wb = spec.wheelbase;
    const float H = BikeRestHeight(id);
    // The origin is on the ground, unlike the live bike's, so heights below are plain heights
    // above ground: r for the wheels and H for the model.
    GameObject* root = GameObject::Create("DummyBike_" + std::to_string(id), parent);
    root->SetLayer(RagdollActivator::kDummyBikeLayer);
    auto* rb = root->AddComponent<engine::Rigidbody>();
    rb->SetMass(spec.mass);
    rb->SetDrag(0.1f);
    rb->SetAngularDrag(0.3f);
    GameObject* shape = Node("Collider", root, {0.0f, H * 0.75f, 0.0f});
    // The layer is set again here because the collider is on this child and not on the root.
    shape->SetLayer(RagdollActivator::kDummyBikeLayer);
    // The box covers heights from 0.1 H to 1.4 H, leaving a gap above the ground, and runs from
    // the front of one tyre to the back of the other: 1.30 + 0.64 = 1.94 for the first bike.
    shape->AddComponent<engine::BoxCollider>()->SetSize({0.34f, H * 1.3f, wb + 2.0f * r});
    GameObject* model = Node("BikeModel", root, {0.0f, H, 0.0f});
    BikeLooks looks = LooksOf(spec, H);
    BikeModelBuilder::BuildBody(model, looks);
    for (float z : {wb * 0.5f, -wb * 0.5f}) BikeModelBuilder::BuildWheel(Node("Wheel", root, {0.0f, r, z}), looks);
    BikeModelBuilder::BuildHandlebar(Node("Bars", root, {0.0f, H + kBarsHeight, wb * kBarsForward}), looks);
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
    // Smoke waits until something starts it; otherwise each new instance, including the bike's
    // preview, would puff at once.
    ps->playOnAwake = false;
    ps->startSize = 0.8f;
    ps->startLifetime = 1.2f;
    ps->startSpeed = 0.6f;
    // With a lifetime of 1.2 seconds, about 36 puffs are alive at a time while emitting.
    ps->emissionRate = 30.0f;
    // Negative, so the smoke drifts upwards.
    ps->gravityModifier = -0.05f;
    // Soft round puffs rather than squares.
    auto puff = engine::Material::Create("TireSmoke", engine::Color::white());
    puff->mainTexture = SoftParticleSprite();
    puff->transparent = true;
    puff->unlit = true;
    ps->material = puff;
    return g;
}

}  // namespace

std::string BikeTemplateAddress(int id) { return "Motor/Motor_" + std::to_string(id) + ".prefab"; }
std::string DummyBikeAddress(int id) { return "Motor/DummyBike_" + std::to_string(id) + ".prefab"; }

engine::Color BikePaint(int id) {
    // The check lets callers with ids outside the table, such as other vehicle templates, still
    // get a usable colour.
    if (id < 0 || id >= kBikeTemplateCount) return {0.5f, 0.5f, 0.5f, 1.0f};
    return Specs()[static_cast<size_t>(id)].paint;
}

// The height of the root, which is kBodyClearance above the wheel parents. BuildBike, the dummy
// and SpawnBike share this value, so a bike spawned on a point has its tyres at that point. An
// unknown id gives 0.
float BikeRestHeight(int id) {
    if (id < 0 || id >= kBikeTemplateCount) return 0.0f;
    return ParentRestHeight(Specs()[static_cast<size_t>(id)].wheelRadius) + kBodyClearance;
}

// Returns null for an id outside the table or when instantiation fails, so callers must check.
GameObject* SpawnBike(int id, const Vector3& groundPoint, float yawDegrees, GameObject* parent) {
    if (id < 0 || id >= kBikeTemplateCount) return nullptr;
    GameObject* bike = nullptr;
    {
        // The batch ends with this block, after the bike has been placed, so its components do not
        // wake at the template's origin. The extra 0.02 starts the bike just above its rest
        // height, and it settles from there.
        engine::Batch batch;
        bike = engine::Templates::Instantiate(BikeTemplateAddress(id), parent);
        if (bike)
            bike->transform().SetPositionAndRotation(groundPoint + Vector3(0.0f, BikeRestHeight(id) + 0.02f, 0.0f),
                                                     engine::Quat::Euler(0.0f, yawDegrees, 0.0f));
    }
    return bike;
}

void RegisterBikeTemplates() {
    // Must precede any instantiation, since the builders use generated assets such as the soft
    // particle sprite.
    RegisterGeneratedAssets();
    // The id is captured by value because the builder runs long after the loop variable is gone.
    for (int id = 0; id < kBikeTemplateCount; ++id)
        engine::Templates::Register(BikeTemplateAddress(id), [id](GameObject* parent) { return BuildBike(id, parent); });
    for (int id = 0; id < kBikeTemplateCount; ++id)
        engine::Templates::Register(DummyBikeAddress(id), [id](GameObject* parent) { return BuildDummyBike(id, parent); });
    RegisterRiderTemplates();
    engine::Templates::Register("Bike/Skidmarks.prefab", BuildSkidmarks);
    engine::Templates::Register("Bike/TireSmoke.prefab", BuildTireSmoke);
}
