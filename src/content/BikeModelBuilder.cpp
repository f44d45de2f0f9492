/*
 * Assembles a motorbike's visible shape out of coloured and scaled engine primitives, in three
 * separate calls: one for the body, one for the handlebar and one for a wheel. The parts become
 * children of the object passed in, and their positions are in its local space, with x across the
 * bike, y up and z forward. File-local helpers create and place most of the pieces, while the
 * BikeLooks measurements keep hubs, forks, fenders and bars lined up. The body call also stores
 * its paint material in the looks it is given, and each call hands back the pieces a caller may
 * want to restyle later.
 */
#include "content/BikeModelBuilder.h"

#include <cmath>

#include "platform/assets/AssetLibrary.h"
#include "platform/core/GameObject.h"
#include "platform/math/Quaternion.h"
#include "platform/render/Material.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/Primitives.h"

using engine::Color;
using engine::GameObject;
using engine::PrimitiveType;
using engine::Vector3;

namespace {

// Fixed colours for unpainted parts; a different BikeLooks::paint leaves them as they are.
constexpr Color kRubber{0.06f, 0.06f, 0.06f, 1.0f};
constexpr Color kTrim{0.13f, 0.13f, 0.14f, 1.0f};
constexpr Color kChrome{0.72f, 0.72f, 0.75f, 1.0f};

// The scale applies along the part's own axes, before the turn in degrees. A cylinder turned 90
// about z therefore has its length (scale y) across the bike, and its scale x becomes its vertical
// size.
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
    // The guard avoids dividing by a near-zero length; two coinciding points leave the rod with
    // the rotation it was created with.
    if (len > 1e-5f) g->transform().SetLocalRotation(engine::Quat::FromToRotation(engine::Vec3::up, d / len));
    // The capsule is 2 high with round ends of its width: stretch it so the ends meet a and b.
    g->transform().SetLocalScale({t, std::max(len + t, t) * 0.5f, t});
    return g;
}

// A box of width w and thickness t from a to b (pitched in the parent's y-z plane).
GameObject* Slab(const char* name, GameObject* parent, const Vector3& a, const Vector3& b, float w, float t,
                 Color colour) {
    // Unlike a rod, the box gets no extra length, so its end faces lie at a and b. Keep the x of
    // both points equal: the turn is then about x alone and the width w stays straight across the
    // bike.
    const Vector3 d = b - a;
    const float len = engine::Vec3::Magnitude(d);
    GameObject* g = engine::Primitives::Create(PrimitiveType::Cube, name, parent, colour);
    g->transform().SetLocalPosition((a + b) * 0.5f);
    if (len > 1e-5f) g->transform().SetLocalRotation(engine::Quat::FromToRotation(engine::Vec3::up, d / len));
    g->transform().SetLocalScale({w, len, t});
    return g;
}

// Placed as in Part, but the piece holds the caller's material instead of a colour of its own,
// which is what lets several pieces change paint together.
GameObject* Painted(PrimitiveType type, const char* name, GameObject* parent, const Vector3& pos, const Vector3& scale,
                    const std::shared_ptr<engine::Material>& paint, const Vector3& euler = Vector3(0.0f)) {
    GameObject* g = engine::Primitives::Create(type, name, parent, Color::white(), paint);
    g->transform().SetLocalPosition(pos);
    g->transform().SetLocalRotation(engine::Quat::Euler(euler));
    g->transform().SetLocalScale(scale);
    return g;
}

}  // namespace

GameObject* BikeModelBuilder::BuildBody(GameObject* model, BikeLooks& k) {
    // The new material is written back into the caller's looks, so a second body built from the
    // same looks shares it. Once it is set, k.paint is no longer read here.
    if (!k.paintMaterial) k.paintMaterial = engine::Material::Create("Paint", k.paint);
    const auto& paint = k.paintMaterial;
    const float r = k.wheelRadius, wb = k.wheelbase;
    // With the defaults this is 0.33 - 0.55 = -0.22, below the model's origin; a further 0.33 down
    // is the ground at -0.55.
    const float hub = r - k.rideHeight;  // wheel centres in BikeModel's space
    // The wheelbase is centred on the model's origin: 1.35 puts the hubs at z = 0.675 and -0.675.
    const float front = wb * 0.5f, rear = -wb * 0.5f;

    Part(PrimitiveType::Cube, "Engine", model, {0.0f, hub + 0.12f, -0.02f}, {0.28f, 0.32f, 0.42f}, kTrim);
    Part(PrimitiveType::Cylinder, "Cylinders", model, {0.0f, hub + 0.24f, 0.1f}, {0.3f, 0.08f, 0.22f}, kChrome,
         {0, 0, 90});
    // The frame spine from the steering head down to the swing-arm pivot.
    Slab("Frame", model, {0.0f, hub + 0.2f, -0.2f}, {0.0f, k.barsHeight - 0.1f, k.barsForward - 0.06f}, 0.12f, 0.06f,
         kTrim);
    GameObject* tank = Painted(PrimitiveType::Sphere, "BodyMesh", model, {0.0f, hub + 0.52f, 0.12f},
                               {0.34f, 0.24f, 0.56f}, paint);
    Part(PrimitiveType::Cube, "Seat", model, {0.0f, hub + 0.5f, -wb * 0.18f}, {0.27f, 0.08f, 0.46f}, kRubber);
    Painted(PrimitiveType::Cube, "Tail", model, {0.0f, hub + 0.55f, rear + 0.22f}, {0.2f, 0.1f, 0.36f}, paint,
            {-12, 0, 0});
    // The tail is 0.36 long and centred at rear + 0.22, so its back end is near rear + 0.04, where
    // the light sits.
    Part(PrimitiveType::Cube, "TailLight", model, {0.0f, hub + 0.58f, rear + 0.04f}, {0.12f, 0.05f, 0.03f},
         {0.8f, 0.05f, 0.05f, 1.0f});
    // hub + r is the top of the tyre, and the small addition keeps the fender clear of it. Both
    // fenders hang on the model, not on a wheel, so they don't spin.
    Painted(PrimitiveType::Cube, "RearFender", model, {0.0f, hub + r + 0.06f, rear + 0.05f}, {0.16f, 0.03f, 0.36f},
            paint, {15, 0, 0});
    Painted(PrimitiveType::Cube, "FrontFender", model, {0.0f, hub + r + 0.05f, front}, {0.15f, 0.03f, 0.4f}, paint);
    // The swing arm from the engine back to the rear hub.
    Slab("SwingArm", model, {0.0f, hub + 0.08f, -0.15f}, {0.0f, hub, rear}, 0.2f, 0.05f, kTrim);
    // Forks from the front hub up to the handlebar.
    for (float side : {-1.0f, 1.0f})
        Rod(side < 0 ? "Fork_L" : "Fork_R", model, {side * 0.09f, hub, front},
            {side * 0.09f, k.barsHeight - 0.02f, k.barsForward}, 0.05f, kChrome);
    // A small fairing with the headlight ahead of the bars.
    Painted(PrimitiveType::Cube, "Fairing", model, {0.0f, k.barsHeight - 0.08f, k.barsForward + 0.06f},
            {0.26f, 0.2f, 0.1f}, paint, {-20, 0, 0});
    auto lamp = engine::Material::Create("Headlight", {1.0f, 0.97f, 0.8f, 1.0f});
    // Unlit keeps the lamp at its full colour whatever the scene's lighting.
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
    return tank;
}

// The looks are not read: the bar sits at the steering object's own origin. That object has to be
// at barsHeight and barsForward in the model's space for the bar to meet the fork tops.
GameObject* BikeModelBuilder::BuildHandlebar(GameObject* steering, const BikeLooks&) {
    GameObject* bars = Part(PrimitiveType::Cube, "SteeringMeshes", steering, Vector3(0.0f), {0.64f, 0.04f, 0.04f},
                            kTrim);
    for (float side : {-1.0f, 1.0f})
        Part(PrimitiveType::Cylinder, side < 0 ? "Grip_L" : "Grip_R", steering, {side * 0.3f, 0.0f, 0.0f},
             {0.065f, 0.06f, 0.065f}, kRubber, {0, 0, 90});
    return bars;
}

// Each round part is turned 90 degrees about z, so its axle lies along the wheel's x axis. Every
// call makes new tyre and disc materials, so retexturing one wheel leaves the others alone. The
// returned pointers don't own the components and must not outlive the wheel's objects.
WheelParts BikeModelBuilder::BuildWheel(GameObject* wheel, const BikeLooks& k) {
    const float r = k.wheelRadius;
    WheelParts parts;
    // Tyre and disc wear their part's texture over white; the rim mesh carries its colours.
    auto tyre = engine::Material::Create("Tyre", Color::white());
    tyre->mainTexture = engine::AssetLibrary<engine::Texture>::Get("tire_tex_0");
    GameObject* t = Part(PrimitiveType::Cylinder, "Tyre", wheel, Vector3(0.0f), {2 * r, 0.06f, 2 * r}, Color::white(),
                         {0, 0, 90});
    // Replaces the material that Part's plain colour gave the tyre, so that the texture shows.
    t->GetComponent<engine::MeshRenderer>()->sharedMaterial = tyre;
    parts.tyre = t->GetComponent<engine::MeshRenderer>();
    // Smaller across than the tyre (1.45 * r against 2 * r) but slightly thicker (0.07 against
    // 0.06), so its faces stand proud of the solid tyre cylinder instead of being buried in it.
    // The hub repeats this with 0.09.
    GameObject* rim = Part(PrimitiveType::Cylinder, "Rim", wheel, Vector3(0.0f), {1.45f * r, 0.07f, 1.45f * r},
                           Color::white(), {0, 0, 90});
    // The mesh filter is handed out here, not the renderer, because the rim's look is changed
    // through its mesh.
    parts.rim = rim->GetComponent<engine::MeshFilter>();
    Part(PrimitiveType::Cylinder, "Hub", wheel, Vector3(0.0f), {0.3f * r, 0.09f, 0.3f * r}, kChrome, {0, 0, 90});
    auto disc = engine::Material::Create("Disc", Color::white());
    disc->mainTexture = engine::AssetLibrary<engine::Texture>::Get("disc_tex_default_sport");
    // Shifted along the axle, so the disc shows on the wheel's +x side only.
    GameObject* d = Part(PrimitiveType::Cylinder, "Disc", wheel, {0.075f, 0.0f, 0.0f}, {1.0f * r, 0.012f, 1.0f * r},
                         Color::white(), {0, 0, 90});
    d->GetComponent<engine::MeshRenderer>()->sharedMaterial = disc;
    parts.disc = d->GetComponent<engine::MeshRenderer>();
    return parts;
}
