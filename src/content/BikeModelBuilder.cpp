#include "content/BikeModelBuilder.h"

#include <cmath>

#include "platform/core/GameObject.h"
#include "platform/math/Quaternion.h"
#include "platform/render/Material.h"
#include "platform/render/Primitives.h"

using engine::Color;
using engine::GameObject;
using engine::PrimitiveType;
using engine::Vector3;

namespace {

constexpr Color kRubber{0.06f, 0.06f, 0.06f, 1.0f};
constexpr Color kTrim{0.13f, 0.13f, 0.14f, 1.0f};
constexpr Color kChrome{0.72f, 0.72f, 0.75f, 1.0f};
constexpr Color kJacket{0.16f, 0.16f, 0.19f, 1.0f};
constexpr Color kJeans{0.18f, 0.22f, 0.34f, 1.0f};
constexpr Color kVisor{0.04f, 0.05f, 0.08f, 1.0f};

GameObject* Part(PrimitiveType type, const char* name, GameObject* parent, const Vector3& pos, const Vector3& scale,
                 Color colour, const Vector3& euler = Vector3(0.0f)) {
    GameObject* g = engine::Primitives::Create(type, name, parent, colour);
    g->transform().SetLocalPosition(pos);
    g->transform().SetLocalRotation(engine::Quat::Euler(euler));
    g->transform().SetLocalScale(scale);
    return g;
}

// A rod (capsule) of thickness t from a to b, in the parent's space.
GameObject* Rod(const char* name, GameObject* parent, const Vector3& a, const Vector3& b, float t, Color colour) {
    const Vector3 d = b - a;
    const float len = engine::Vec3::Magnitude(d);
    GameObject* g = engine::Primitives::Create(PrimitiveType::Capsule, name, parent, colour);
    g->transform().SetLocalPosition((a + b) * 0.5f);
    if (len > 1e-5f) g->transform().SetLocalRotation(engine::Quat::FromToRotation(engine::Vec3::up, d / len));
    // The capsule is 2 high with round ends of its width: stretch it so the ends meet a and b.
    g->transform().SetLocalScale({t, std::max(len + t, t) * 0.5f, t});
    return g;
}

// A box of width w and thickness t from a to b (pitched in the parent's y-z plane).
GameObject* Slab(const char* name, GameObject* parent, const Vector3& a, const Vector3& b, float w, float t,
                 Color colour) {
    const Vector3 d = b - a;
    const float len = engine::Vec3::Magnitude(d);
    GameObject* g = engine::Primitives::Create(PrimitiveType::Cube, name, parent, colour);
    g->transform().SetLocalPosition((a + b) * 0.5f);
    if (len > 1e-5f) g->transform().SetLocalRotation(engine::Quat::FromToRotation(engine::Vec3::up, d / len));
    g->transform().SetLocalScale({w, len, t});
    return g;
}

void BuildRider(GameObject* model, const BikeLooks& k, float hub) {
    GameObject* rider = GameObject::Create("Rider", model);
    const float seatZ = -k.wheelbase * 0.17f;
    const float hipY = hub + 0.6f;
    const Vector3 shoulders{0.0f, hub + 0.95f, seatZ + 0.36f};
    const Vector3 hips{0.0f, hipY, seatZ};
    Part(PrimitiveType::Cube, "Pelvis", rider, hips, {0.32f, 0.16f, 0.24f}, kJeans);
    Slab("Torso", rider, hips + Vector3(0, 0.04f, 0), shoulders, 0.38f, 0.22f, kJacket);
    // A stripe of the bike's colour across the back, so the rider belongs to the bike.
    Slab("TorsoStripe", rider, hips + Vector3(0, 0.2f, -0.1f), shoulders + Vector3(0, -0.02f, -0.1f), 0.12f, 0.03f,
         k.paint);
    const Vector3 head = shoulders + Vector3(0.0f, 0.2f, 0.1f);
    Part(PrimitiveType::Sphere, "Helmet", rider, head, {0.28f, 0.29f, 0.31f}, k.paint);
    Part(PrimitiveType::Cube, "Visor", rider, head + Vector3(0.0f, 0.0f, 0.12f), {0.22f, 0.09f, 0.1f}, kVisor);

    const float gripX = 0.3f;
    const Vector3 grip{gripX, k.barsHeight + 0.02f, k.barsForward - 0.02f};
    for (float side : {-1.0f, 1.0f}) {
        const char* upperName = side < 0 ? "UpperArm_L" : "UpperArm_R";
        const char* foreName = side < 0 ? "ForeArm_L" : "ForeArm_R";
        const Vector3 shoulder{side * 0.21f, shoulders.y - 0.04f, shoulders.z};
        const Vector3 hand{side * grip.x, grip.y, grip.z};
        // Elbows bent out and down, as a rider tucks in.
        const Vector3 elbow = (shoulder + hand) * 0.5f + Vector3(side * 0.06f, -0.08f, 0.0f);
        Rod(upperName, rider, shoulder, elbow, 0.1f, kJacket);
        Rod(foreName, rider, elbow, hand, 0.09f, kJacket);
        Part(PrimitiveType::Sphere, side < 0 ? "Glove_L" : "Glove_R", rider, hand, Vector3(0.1f), kRubber);

        const Vector3 hip{side * 0.13f, hipY, seatZ + 0.02f};
        const Vector3 knee{side * 0.2f, hub + 0.52f, seatZ + 0.42f};
        const Vector3 peg{side * 0.19f, hub + 0.06f, seatZ + 0.12f};
        Rod(side < 0 ? "Thigh_L" : "Thigh_R", rider, hip, knee, 0.15f, kJeans);
        Rod(side < 0 ? "Shin_L" : "Shin_R", rider, knee, peg, 0.12f, kJeans);
        Part(PrimitiveType::Cube, side < 0 ? "Boot_L" : "Boot_R", rider, peg + Vector3(0, 0.0f, 0.06f),
             {0.1f, 0.09f, 0.22f}, kRubber);
    }
}

}  // namespace

GameObject* BikeModelBuilder::BuildBody(GameObject* model, const BikeLooks& k) {
    const float r = k.wheelRadius, wb = k.wheelbase;
    const float hub = r - k.rideHeight;  // wheel centres in BikeModel's space
    const float front = wb * 0.5f, rear = -wb * 0.5f;

    Part(PrimitiveType::Cube, "Engine", model, {0.0f, hub + 0.12f, -0.02f}, {0.28f, 0.32f, 0.42f}, kTrim);
    Part(PrimitiveType::Cylinder, "Cylinders", model, {0.0f, hub + 0.24f, 0.1f}, {0.3f, 0.08f, 0.22f}, kChrome,
         {0, 0, 90});
    // The frame spine from the steering head down to the swing-arm pivot.
    Slab("Frame", model, {0.0f, hub + 0.2f, -0.2f}, {0.0f, k.barsHeight - 0.1f, k.barsForward - 0.06f}, 0.12f, 0.06f,
         kTrim);
    GameObject* tank = Part(PrimitiveType::Sphere, "BodyMesh", model, {0.0f, hub + 0.52f, 0.12f},
                            {0.34f, 0.24f, 0.56f}, k.paint);
    Part(PrimitiveType::Cube, "Seat", model, {0.0f, hub + 0.5f, -wb * 0.18f}, {0.27f, 0.08f, 0.46f}, kRubber);
    Part(PrimitiveType::Cube, "Tail", model, {0.0f, hub + 0.55f, rear + 0.22f}, {0.2f, 0.1f, 0.36f}, k.paint,
         {-12, 0, 0});
    Part(PrimitiveType::Cube, "TailLight", model, {0.0f, hub + 0.58f, rear + 0.04f}, {0.12f, 0.05f, 0.03f},
         {0.8f, 0.05f, 0.05f, 1.0f});
    Part(PrimitiveType::Cube, "RearFender", model, {0.0f, hub + r + 0.06f, rear + 0.05f}, {0.16f, 0.03f, 0.36f},
         k.paint, {15, 0, 0});
    Part(PrimitiveType::Cube, "FrontFender", model, {0.0f, hub + r + 0.05f, front}, {0.15f, 0.03f, 0.4f}, k.paint);
    // The swing arm from the engine back to the rear hub.
    Slab("SwingArm", model, {0.0f, hub + 0.08f, -0.15f}, {0.0f, hub, rear}, 0.2f, 0.05f, kTrim);
    // Forks from the front hub up to the handlebar.
    for (float side : {-1.0f, 1.0f})
        Rod(side < 0 ? "Fork_L" : "Fork_R", model, {side * 0.09f, hub, front},
            {side * 0.09f, k.barsHeight - 0.02f, k.barsForward}, 0.05f, kChrome);
    // A small fairing with the headlight ahead of the bars.
    Part(PrimitiveType::Cube, "Fairing", model, {0.0f, k.barsHeight - 0.08f, k.barsForward + 0.06f},
         {0.26f, 0.2f, 0.1f}, k.paint, {-20, 0, 0});
    auto lamp = engine::Material::Create("Headlight", {1.0f, 0.97f, 0.8f, 1.0f});
    lamp->unlit = true;
    GameObject* headlight = engine::Primitives::Create(PrimitiveType::Sphere, "Headlight", model, Color::white(), lamp);
    headlight->transform().SetLocalPosition({0.0f, k.barsHeight - 0.12f, k.barsForward + 0.12f});
    headlight->transform().SetLocalScale({0.15f, 0.15f, 0.08f});
    // The exhaust along the right, rising to the tail.
    Rod("Exhaust", model, {0.17f, hub + 0.02f, 0.05f}, {0.17f, hub + 0.2f, rear + 0.18f}, 0.09f, kChrome);
    Part(PrimitiveType::Cylinder, "ExhaustTip", model, {0.17f, hub + 0.21f, rear + 0.15f}, {0.1f, 0.03f, 0.1f},
         kRubber, {80, 0, 0});
    for (float side : {-1.0f, 1.0f})
        Part(PrimitiveType::Cylinder, side < 0 ? "Peg_L" : "Peg_R", model,
             {side * 0.2f, hub + 0.05f, -wb * 0.17f + 0.12f}, {0.03f, 0.05f, 0.03f}, kChrome, {0, 0, 90});
    BuildRider(model, k, hub);
    return tank;
}

GameObject* BikeModelBuilder::BuildHandlebar(GameObject* steering, const BikeLooks&) {
    GameObject* bars = Part(PrimitiveType::Cube, "SteeringMeshes", steering, Vector3(0.0f), {0.64f, 0.04f, 0.04f},
                            kTrim);
    for (float side : {-1.0f, 1.0f})
        Part(PrimitiveType::Cylinder, side < 0 ? "Grip_L" : "Grip_R", steering, {side * 0.3f, 0.0f, 0.0f},
             {0.065f, 0.06f, 0.065f}, kRubber, {0, 0, 90});
    return bars;
}

void BikeModelBuilder::BuildWheel(GameObject* wheel, const BikeLooks& k) {
    const float r = k.wheelRadius;
    Part(PrimitiveType::Cylinder, "Tyre", wheel, Vector3(0.0f), {2 * r, 0.06f, 2 * r}, kRubber, {0, 0, 90});
    Part(PrimitiveType::Cylinder, "Rim", wheel, Vector3(0.0f), {1.4f * r, 0.065f, 1.4f * r}, kTrim, {0, 0, 90});
    Part(PrimitiveType::Cylinder, "Hub", wheel, Vector3(0.0f), {0.3f * r, 0.09f, 0.3f * r}, kChrome, {0, 0, 90});
    // Two crossed spokes, so a turning wheel is seen to turn.
    Part(PrimitiveType::Cube, "Spokes", wheel, Vector3(0.0f), {0.14f, 1.36f * r, 0.05f}, kChrome);
    Part(PrimitiveType::Cube, "Spokes", wheel, Vector3(0.0f), {0.14f, 0.05f, 1.36f * r}, kChrome);
}
