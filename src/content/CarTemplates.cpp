/*
 * Builds drivable cars from boxes and cylinders and places them on request. BuildCar makes the
 * shell, breakable parts, wheels and effects first, gathering pointers to them, and then adds the
 * components on the root that receive those pointers. The pointers own nothing; what they refer to
 * lives in the car's own tree. Registration stores one builder per id, SpawnCar instantiates by
 * address, sets the pose before the components wake, and finally teleports the controller to the
 * same pose. Body colours come from the bike table.
 */
#include "content/CarTemplates.h"

#include <cmath>
#include <memory>
#include <vector>

#include "bike/CarComponent.h"
#include "bike/CarCustomManager.h"
#include "bike/CarHP.h"
#include "bike/CarManager.h"
#include "bike/CustomWheel.h"
#include "content/BikeTemplates.h"
#include "content/GeneratedAssets.h"
#include "platform/anim/Animator.h"
#include "platform/anim/CameraRig.h"
#include "platform/city/CarController.h"
#include "platform/city/CarDamage.h"
#include "platform/city/CarWheel.h"
#include "platform/city/PathDrawer.h"
#include "platform/city/TrafficCars.h"
#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"
#include "platform/core/World.h"
#include "platform/math/Quaternion.h"
#include "platform/physics/Colliders.h"
#include "platform/physics/Rigidbody.h"
#include "platform/render/Material.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/ParticleSystem.h"
#include "platform/render/Primitives.h"

using engine::Color;
using engine::GameObject;
using engine::Vector3;

namespace {

using MaterialPtr = std::shared_ptr<engine::Material>;

// The size becomes the node's scale, so anything parented to a box would be stretched with it.
// That is why the car's pieces hang from the unscaled root or from plain nodes.
GameObject* Box(const char* name, GameObject* parent, const Vector3& pos, const Vector3& size, MaterialPtr m) {
    GameObject* g = engine::Primitives::Create(engine::PrimitiveType::Cube, name, parent, Color::white(), std::move(m));
    g->transform().SetLocalPosition(pos);
    g->transform().SetLocalScale(size);
    return g;
}

// Effects stay silent until started. A looping one emits until stopped, while a one-shot ends
// after its duration. Each call makes its own material, so changing one effect's look does not
// touch another.
engine::ParticleSystem* Particles(const char* name, GameObject* parent, const Vector3& pos, const Vector3& euler,
                                  Color colour, bool loop) {
    GameObject* g = GameObject::Create(name, parent);
    g->transform().SetLocalPosition(pos);
    g->transform().SetLocalRotation(engine::Quat::Euler(euler));
    auto* ps = g->AddComponent<engine::ParticleSystem>();
    ps->playOnAwake = false;
    ps->loop = loop;
    ps->startColor = colour;
    auto m = engine::Material::Create(name, Color::white());
    m->mainTexture = SoftParticleSprite();
    m->transparent = true;
    m->unlit = true;
    ps->material = m;
    return ps;
}

// The win camera circles the car slowly, a little above the roof.
engine::Animator* BuildCamWin(GameObject* root) {
    GameObject* g = GameObject::Create("CamWin", root);
    auto* vc = g->AddComponent<engine::VirtualCamera>();
    vc->priority = 100;
    vc->LookAt = root;
    vc->fieldOfView = 50.0f;
    auto clip = std::make_shared<engine::AnimationClip>();
    clip->name = "CamWin";
    clip->length = 8.0f;
    clip->loop = true;
    std::vector<engine::Keyframe> xs, zs, ys;
    // Nine keys, one second apart. The ninth is a full turn past the first and repeats its
    // position, which closes the loop. The first is at about x = 3.95, y = 2.57, z = 5.78.
    for (int k = 0; k <= 8; ++k) {
        const float t = 8.0f * k / 8.0f, a = 6.2832f * k / 8.0f + 0.6f;
        xs.push_back({t, 7.0f * std::sin(a), 0, 0});
        zs.push_back({t, 7.0f * std::cos(a), 0, 0});
        ys.push_back({t, 2.2f + 0.4f * std::sin(a * 2.0f), 0, 0});
    }
    clip->bindings = {{"", engine::AnimatedProperty::PositionX, engine::AnimationCurve(xs)},
                      {"", engine::AnimatedProperty::PositionY, engine::AnimationCurve(ys)},
                      {"", engine::AnimatedProperty::PositionZ, engine::AnimationCurve(zs)}};
    auto* anim = g->AddComponent<engine::Animator>();
    anim->AddState({"CamWin", clip, 1.0f});
    g->SetActive(false);
    return anim;
}

// The root has no mesh or scale. Its origin is level with the underside of the body, so heights
// below are measured from there and not from the ground.
GameObject* BuildCar(int id, GameObject* parent) {
    GameObject* root = GameObject::Create("Car_" + std::to_string(id), parent);
    root->SetTag("Player");
    // Each car has its own shared materials: its panels share the paint, its wheels the tyre.
    MaterialPtr paint = engine::Material::Create("CarPaint", BikePaint(id));
    MaterialPtr trim = engine::Material::Create("CarTrim", {0.12f, 0.12f, 0.13f, 1.0f});
    MaterialPtr glassMat = engine::Material::Create("CarGlass", {0.35f, 0.55f, 0.7f, 1.0f});
    MaterialPtr tyreMat = engine::Material::Create("CarTyre", {0.9f, 0.9f, 0.9f, 1.0f});
    MaterialPtr lamp = engine::Material::Create("CarBrakeLight", {1.0f, 0.1f, 0.08f, 1.0f});
    lamp->unlit = true;

    const float L = engine::kCarLength, W = engine::kCarWidth;
    // Spans heights 0 to 0.6. The cabin then fills 0.6 to 1.16, so the two boxes meet without a
    // gap.
    GameObject* body = Box("Body", root, {0.0f, 0.3f, 0.0f}, {W, 0.6f, L}, paint);
    body->AddComponent<engine::BoxCollider>();
    // Colliders are on the child boxes, and a tag belongs to one object, so body and cabin repeat
    // the root's tag. Without it, code that checks the tag of the object it hit would miss the
    // car.
    body->SetTag("Player");
    GameObject* cabin = Box("Cabin", root, {0.0f, 0.88f, -0.3f}, {1.5f, 0.56f, 2.1f}, paint);
    cabin->AddComponent<engine::BoxCollider>();
    cabin->SetTag("Player");
    // The windows: a glass band round the cabin, under its roof.
    GameObject* glass = Box("Glass", root, {0.0f, 0.84f, -0.3f}, {1.54f, 0.4f, 2.14f}, glassMat);

    // The parts that break off: front bumper, rear bumper, bonnet.
    std::vector<engine::DetachablePart*> parts;
    // Makes a box that can come loose and records it for CarHP. The parts have no colliders of
    // their own here, and they hang from the root so each can leave without taking another with
    // it.
    auto part = [&](const char* name, const Vector3& pos, const Vector3& size, MaterialPtr m, float mass) {
        GameObject* g = Box(name, root, pos, size, std::move(m));
        auto* p = g->AddComponent<engine::DetachablePart>();
        p->mass = mass;
        parts.push_back(p);
    };
    // The centre is 0.06 beyond the end of the body and the bumper is 0.16 thick, so it overlaps
    // the body by 0.02 and sticks out by 0.14.
    part("BumperFront", {0.0f, 0.12f, L * 0.5f + 0.06f}, {W + 0.04f, 0.26f, 0.16f}, trim, 12.0f);
    part("BumperRear", {0.0f, 0.12f, -L * 0.5f - 0.06f}, {W + 0.04f, 0.26f, 0.16f}, trim, 12.0f);
    // Its underside is at 0.59, just inside the body's top at 0.6, so no gap shows.
    part("Bonnet", {0.0f, 0.62f, 1.35f}, {W - 0.1f, 0.06f, 1.4f}, paint, 15.0f);

    // Both lamps share this node, so one switch turns them on and off together. They start dark.
    GameObject* brake = GameObject::Create("BrakeLight", root);
    for (float x : {-0.65f, 0.65f}) {
        GameObject* l = Box("Lamp", brake, {x, 0.45f, -L * 0.5f - 0.01f}, {0.35f, 0.12f, 0.04f}, lamp);
        (void)l;
    }
    brake->SetActive(false);

    // Wheel positions are mirrored from these three numbers. The negative y puts the pivots below
    // the body's underside.
    const float x = 0.8f, z = 1.4f, y = -0.12f;
    const struct {
        const char* name;
        Vector3 at;
        bool front;
    } wheelSpots[] = {{"WheelFL", {-x, y, z}, true}, {"WheelFR", {x, y, z}, true},
                      {"WheelRL", {-x, y, -z}, false}, {"WheelRR", {x, y, -z}, false}};
    std::vector<engine::CarWheel*> wheels;
    std::vector<CustomWheel*> looks;
    for (const auto& w : wheelSpots) {
        // The pivot carries the wheel's components and stays unscaled; the visible tyre and hub
        // are in a separate child handed to CarWheel as its model.
        GameObject* pivot = GameObject::Create(w.name, root);
        pivot->transform().SetLocalPosition(w.at);
        auto* cw = pivot->AddComponent<engine::CarWheel>();
        cw->radius = 0.38f;
        cw->suspensionDistance = 0.3f;
        cw->steer = w.front;
        // Rear-wheel drive: the car slides its tail on the boost and the hand brake.
        cw->drive = !w.front;
        cw->handbrake = !w.front;
        GameObject* model = GameObject::Create("Model", pivot);
        GameObject* tyre = engine::Primitives::Create(engine::PrimitiveType::Cylinder, "Tyre", model, Color::white(), tyreMat);
        // The diameter 0.76 is twice the wheel radius of 0.38. Change them together, or the tyre
        // will float or sink.
        tyre->transform().SetLocalScale({0.76f, 0.22f, 0.76f});
        // Cylinders stand upright by default; a quarter turn about z lays the axle across the car.
        tyre->transform().SetLocalRotation(engine::Quat::Euler(0.0f, 0.0f, 90.0f));
        GameObject* hub = engine::Primitives::Create(engine::PrimitiveType::Cylinder, "Hub", model, Color::white(), trim);
        // Pushed outwards on either side: a wheel at x = -0.8 gets -0.12 and one at 0.8 gets 0.12,
        // so the hub faces away from the car.
        hub->transform().SetLocalPosition({w.at.x < 0 ? -0.12f : 0.12f, 0.0f, 0.0f});
        hub->transform().SetLocalScale({0.42f, 0.02f, 0.42f});
        hub->transform().SetLocalRotation(engine::Quat::Euler(0.0f, 0.0f, 90.0f));
        cw->model = model;
        auto* look = pivot->AddComponent<CustomWheel>();
        look->tire = tyre->GetComponent<engine::MeshRenderer>();
        wheels.push_back(cw);
        looks.push_back(look);
    }

    // Effects: nitro flames at the exhausts, shattering glass, the explosion and the fire.
    std::vector<engine::ParticleSystem*> nitros;
    for (float nx : {-0.45f, 0.45f}) {
        // Half a turn about y points the flames backwards, and the position is just behind the
        // rear bumper.
        auto* n = Particles("Nitro", root, {nx, 0.1f, -L * 0.5f - 0.15f}, {0.0f, 180.0f, 0.0f}, {0.35f, 0.6f, 1.0f, 0.9f}, true);
        n->startSize = 0.35f;
        n->startLifetime = 0.25f;
        n->startSpeed = 6.0f;
        // With a lifetime of 0.25 seconds, each exhaust has about 15 flames alive at once.
        n->emissionRate = 60.0f;
        n->coneAngle = 8.0f;
        nitros.push_back(n);
    }
    // The tilt of -90 degrees about x sets this burst upright, as it does for the explosion and
    // fire below.
    auto* glassBurst = Particles("GlassBurst", root, {0.0f, 1.0f, -0.3f}, {-90.0f, 0.0f, 0.0f}, {0.8f, 0.9f, 1.0f, 0.9f}, false);
    glassBurst->startSize = 0.12f;
    glassBurst->startSpeed = 3.0f;
    glassBurst->coneAngle = 70.0f;
    glassBurst->gravityModifier = 1.0f;
    // At 200 per second for 0.2 seconds, one burst makes about 40 shards.
    glassBurst->emissionRate = 200.0f;
    glassBurst->duration = 0.2f;
    auto* explo = Particles("Explosion", root, {0.0f, 0.8f, 0.5f}, {-90.0f, 0.0f, 0.0f}, {1.0f, 0.55f, 0.1f, 1.0f}, false);
    explo->startSize = 1.6f;
    explo->startLifetime = 0.8f;
    explo->startSpeed = 5.0f;
    explo->coneAngle = 80.0f;
    // Over its 0.3 seconds this gives about 45 puffs.
    explo->emissionRate = 150.0f;
    explo->duration = 0.3f;
    // Sits over the bonnet and loops, so it burns until something stops it.
    auto* fire = Particles("Fire", root, {0.0f, 0.7f, 1.3f}, {-90.0f, 0.0f, 0.0f}, {1.0f, 0.4f, 0.05f, 0.8f}, true);
    fire->startSize = 0.7f;
    fire->startLifetime = 0.9f;
    fire->startSpeed = 1.5f;
    fire->emissionRate = 25.0f;
    fire->gravityModifier = -0.2f;

    // The body and controller are added before the components that are given the controller, such
    // as damage, health and CarComponent.
    auto* rb = root->AddComponent<engine::Rigidbody>();
    rb->SetMass(1200.0f);
    rb->SetAngularDrag(0.3f);
    auto* car = root->AddComponent<engine::CarController>();
    auto* damage = root->AddComponent<engine::CarDamage>();
    damage->carController = car;

    auto* custom = root->AddComponent<CarCustomManager>();
    custom->id = id;
    custom->bodyMesh = body->GetComponent<engine::MeshRenderer>();
    // Wheels are in the order front left, front right, rear left, rear right, the same as in
    // CarHP's list.
    for (auto* l : looks) custom->wheels.push_back(l);

    auto* component = root->AddComponent<CarComponent>();
    component->carController = car;
    component->brakeLight = brake;
    for (auto* n : nitros) component->nitros.push_back(n);
    component->camWin = BuildCamWin(root);
    component->carCustomManager = custom;
    component->pathDrawer = root->AddComponent<engine::PathDrawer>();

    auto* hp = root->AddComponent<CarHP>();
    hp->carController = car;
    // The order is front bumper, rear bumper, bonnet, as built above.
    for (auto* p : parts) hp->detachParts.push_back(p);
    for (auto* w : wheels) hp->detachWheel.push_back(w);
    hp->glass = glass;
    hp->glassPar.push_back(glassBurst);
    hp->exploVFX = explo;
    hp->fireVFX = fire;

    // The explosion is one shared effect: CarHP and CarManager both hold this same particle
    // system.
    root->AddComponent<CarManager>()->exploPar = explo;
    return root;
}

}  // namespace

std::string CarTemplateAddress(int id) { return "Car/Car_" + std::to_string(id) + ".prefab"; }

float CarRestHeight() { return engine::kCarRestHeight; }

// Returns null for an unknown id or a failed instantiation. The point is on the ground; the root
// is raised by the rest height, so callers do not add it themselves.
GameObject* SpawnCar(int id, const Vector3& groundPoint, float yawDegrees, GameObject* parent) {
    if (id < 0 || id >= kCarTemplateCount) return nullptr;
    const Vector3 at = groundPoint + Vector3(0.0f, engine::kCarRestHeight, 0.0f);
    const engine::Quaternion heading = engine::Quat::Euler(0.0f, yawDegrees, 0.0f);
    GameObject* car = nullptr;
    {
        // In place before its components wake, so the distance starts from here.
        engine::Batch batch;
        car = engine::Templates::Instantiate(CarTemplateAddress(id), parent);
        if (car) car->transform().SetPositionAndRotation(at, heading);
    }
    // Settled on its springs.
    if (auto* c = car ? car->GetComponent<engine::CarController>() : nullptr) c->Teleport(at, heading);
    return car;
}

// The id is copied into each builder, which runs later, when a car is requested. Ids must stay
// within BikePaint's table to get a distinct colour; beyond it the paint is grey.
void RegisterCarTemplates() {
    RegisterGeneratedAssets();
    for (int id = 0; id < kCarTemplateCount; ++id)
        engine::Templates::Register(CarTemplateAddress(id), [id](GameObject* parent) { return BuildCar(id, parent); });
}
