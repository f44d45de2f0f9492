/*
 * Builds the rider from primitives, riding or standing, and the loose bodies of the ragdolls.
 * Seated or Standing gives joint positions; Measure takes the lengths between them, BuildSkeleton
 * turns them into bones, BaseLayer puts skin on the bones and Dress hangs the outfit pieces on
 * them. BuildRider then adds the targets, the animation controller and the constraints that pull
 * the bones after the targets. BuildRagdoll starts from the same Seated joints but makes separate
 * rigidbodies held by joints. In the paired arrays index 0 is left, on negative x, and 1 is right.
 */
#include "content/RiderBuilder.h"

#include <array>
#include <vector>

#include "bike/BikerAnimationController.h"
#include "bike/BikerRig.h"
#include "bike/Character.h"
#include "bike/RagdollActivator.h"
#include "bike/RagdollReference.h"
#include "content/GirlModels.h"
#include "platform/anim/Animator.h"
#include "platform/anim/RigConstraints.h"
#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"
#include "platform/math/Quaternion.h"
#include "platform/physics/Colliders.h"
#include "platform/physics/Joint.h"
#include "platform/physics/Rigidbody.h"
#include "platform/render/Material.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/Primitives.h"

using engine::Color;
using engine::GameObject;
using engine::HumanBodyBones;
using engine::PrimitiveType;
using engine::Quaternion;
using engine::Vector3;
using Bone = HumanBodyBones;

namespace {

constexpr Color kSkin{0.93f, 0.76f, 0.62f, 1.0f};
constexpr Color kDark{0.12f, 0.12f, 0.14f, 1.0f};

// An outfit piece whose shapes hang on several bones: they are switched with it.
class LinkedParts : public engine::Component {
public:
    std::vector<engine::Ref<GameObject>> parts;
    // The parts hang on other bones and not under the anchor, so switching the anchor alone would
    // leave them as they were. These two callbacks carry the switch over.
    void OnEnable() override { Set(true); }
    void OnDisable() override { Set(false); }

private:
    // A part whose reference gives null is skipped, so the piece still switches the others.
    void Set(bool on) {
        for (auto& p : parts)
            if (GameObject* g = p.Get()) g->SetActive(on);
    }
};

// The joints of the seated rider, in BikeModel space.
struct Joints {
    // These are positions in one common space, not offsets from the parent joint, so segments can
    // be measured and aimed directly. Standing fills the same struct in the standing rider's own
    // space.
    Vector3 hips, spine, chest, neck, head;
    std::array<Vector3, 2> shoulder, elbow, hand, hip, knee, foot;  // [0] left, [1] right
};

// Hips and legs follow the hub and seat, while the hands follow the handlebar, so the arms stretch
// or fold to fit the frame. With hub -0.3 and seatZ -0.23, as in BuildRagdoll, the hips are at
// height 0.3 and the neck is at height 0.65 and z 0.13.
Joints Seated(const RiderFrame& f) {
    Joints j;
    const float hipY = f.hub + 0.6f;
    j.hips = {0.0f, hipY, f.seatZ};
    j.spine = j.hips + Vector3(0.0f, 0.07f, 0.02f);
    j.neck = {0.0f, f.hub + 0.95f, f.seatZ + 0.36f};
    // Computed after the neck because it is the midpoint of spine and neck. The two trunk segments
    // are therefore equally long and point the same way, which BuildRider relies on when it uses
    // one rest rotation for both.
    j.chest = (j.spine + j.neck) * 0.5f;
    j.head = j.neck + Vector3(0.0f, 0.13f, 0.05f);
    for (int i = 0; i < 2; ++i) {
        const float s = i == 0 ? -1.0f : 1.0f;
        j.shoulder[i] = {s * 0.21f, j.neck.y - 0.05f, j.neck.z - 0.02f};
        j.hand[i] = {s * 0.3f, f.barsHeight + 0.02f, f.barsForward - 0.02f};
        // Moved off the midpoint, outward, down and back, so the arm starts bent and not as a
        // straight line.
        j.elbow[i] = (j.shoulder[i] + j.hand[i]) * 0.5f + Vector3(s * 0.07f, -0.09f, -0.02f);
        j.hip[i] = {s * 0.12f, hipY - 0.03f, f.seatZ + 0.02f};
        j.knee[i] = {s * 0.2f, f.hub + 0.52f, f.seatZ + 0.42f};
        j.foot[i] = {s * 0.19f, f.hub + 0.07f, f.seatZ + 0.12f};
    }
    return j;
}

// Gives the rotation that turns +Y towards `to`, which is what lets Rod lay shapes along a bone.
// Points that nearly coincide have no direction, so the rotation falls back to identity.
Quaternion Along(const Vector3& from, const Vector3& to) {
    const Vector3 d = to - from;
    return engine::Vec3::Magnitude(d) > 1e-5f ? engine::Quat::FromToRotation(engine::Vec3::up, d) : engine::Quat::identity;
}

// A node at a pose given in the space of `space` (the rider or ragdoll root).
GameObject* NodeAt(const char* name, GameObject* parent, const engine::Transform& space, const Vector3& p,
                   const Quaternion& q = engine::Quat::identity) {
    GameObject* g = GameObject::Create(name, parent);
    // The world pose is written after parenting, so the rotations of the bones above do not
    // displace the joint. Callers can pass positions in the root's space at any depth of the
    // hierarchy.
    g->transform().SetPositionAndRotation(space.TransformPoint(p), space.rotation() * q);
    return g;
}

// A shape under a bone whose +Y runs along it: a rod of length len and thickness t.
GameObject* Rod(const char* name, GameObject* bone, float len, float t, std::shared_ptr<engine::Material> m,
                float from = 0.0f) {
    GameObject* g = engine::Primitives::Create(PrimitiveType::Capsule, name, bone, Color::white(), m);
    // `from` shifts the start of the rod along the bone, and half the length puts its middle in
    // place.
    g->transform().SetLocalPosition({0.0f, from + len * 0.5f, 0.0f});
    // For a capsule two units tall at scale 1, the whole height is len + t, so the round ends
    // reach t/2 past both joints and close the gaps there. With len 0.3 and t 0.1 the scale is 0.2
    // and the shape is 0.4 tall.
    g->transform().SetLocalScale({t, (len + t) * 0.5f, t});
    return g;
}

// Unlike NodeAt, the pose here is local to the parent, so the numbers are offsets from the bone
// and turn with it.
GameObject* Shape(PrimitiveType type, const char* name, GameObject* parent, const Vector3& pos, const Vector3& scale,
                  std::shared_ptr<engine::Material> m, const Vector3& euler = Vector3(0.0f)) {
    GameObject* g = engine::Primitives::Create(type, name, parent, Color::white(), m);
    g->transform().SetLocalPosition(pos);
    g->transform().SetLocalRotation(engine::Quat::Euler(euler));
    g->transform().SetLocalScale(scale);
    return g;
}

std::shared_ptr<engine::Material> Mat(const std::string& name, Color c) { return engine::Material::Create(name, c); }

// Plain pointers to the nodes BuildSkeleton creates under the rider; the struct does not own them.
struct Skeleton {
    GameObject *hips, *spine, *chest, *neck, *head;
    std::array<GameObject*, 2> upperArm, lowerArm, hand, upperLeg, lowerLeg, foot;
    float Len(GameObject* a, const Vector3& b) const;
};

// Lengths between joints, for the shapes.
struct Lengths {
    float spine, chest, neck;
    std::array<float, 2> upperArm, lowerArm, upperLeg, lowerLeg;
};

// Run once for each pose, since Seated and Standing give different distances and the clothes are
// cut from these lengths. Head, hands and feet have none because no further joint follows them.
Lengths Measure(const Joints& j) {
    auto d = [](const Vector3& a, const Vector3& b) { return engine::Vec3::Distance(a, b); };
    Lengths l;
    l.spine = d(j.spine, j.chest);
    l.chest = d(j.chest, j.neck);
    l.neck = d(j.neck, j.head);
    for (int i = 0; i < 2; ++i) {
        l.upperArm[i] = d(j.shoulder[i], j.elbow[i]);
        l.lowerArm[i] = d(j.elbow[i], j.hand[i]);
        l.upperLeg[i] = d(j.hip[i], j.knee[i]);
        l.lowerLeg[i] = d(j.knee[i], j.foot[i]);
    }
    return l;
}

// The bone hierarchy of the live rider.
Skeleton BuildSkeleton(GameObject* rider, const Joints& j) {
    const engine::Transform& sp = rider->transform();
    Skeleton s;
    // Parents are created before their children. Hips, head, hands and feet keep the rider's own
    // axes, so their boxes can be placed with plain forward and up offsets; the other bones have
    // +Y pointing at the next joint.
    s.hips = NodeAt("Hips", rider, sp, j.hips);
    s.spine = NodeAt("Spine", s.hips, sp, j.spine, Along(j.spine, j.chest));
    s.chest = NodeAt("Chest", s.spine, sp, j.chest, Along(j.chest, j.neck));
    s.neck = NodeAt("Neck", s.chest, sp, j.neck, Along(j.neck, j.head));
    s.head = NodeAt("Head", s.neck, sp, j.head);
    for (int i = 0; i < 2; ++i) {
        const bool l = i == 0;
        s.upperArm[i] = NodeAt(l ? "UpperArm_L" : "UpperArm_R", s.chest, sp, j.shoulder[i], Along(j.shoulder[i], j.elbow[i]));
        s.lowerArm[i] = NodeAt(l ? "LowerArm_L" : "LowerArm_R", s.upperArm[i], sp, j.elbow[i], Along(j.elbow[i], j.hand[i]));
        s.hand[i] = NodeAt(l ? "Hand_L" : "Hand_R", s.lowerArm[i], sp, j.hand[i]);
        s.upperLeg[i] = NodeAt(l ? "UpperLeg_L" : "UpperLeg_R", s.hips, sp, j.hip[i], Along(j.hip[i], j.knee[i]));
        s.lowerLeg[i] = NodeAt(l ? "LowerLeg_L" : "LowerLeg_R", s.upperLeg[i], sp, j.knee[i], Along(j.knee[i], j.foot[i]));
        s.foot[i] = NodeAt(l ? "Foot_L" : "Foot_R", s.lowerLeg[i], sp, j.foot[i]);
    }
    return s;
}

// Gives each bone of the skeleton its humanoid slot, left from index 0 and right from index 1.
// Mixing the two up would cross the limbs for whatever looks bones up through the animator.
void MapBones(engine::Animator* a, const Skeleton& s) {
    a->SetBone(Bone::Hips, s.hips);
    a->SetBone(Bone::Spine, s.spine);
    a->SetBone(Bone::Chest, s.chest);
    a->SetBone(Bone::Neck, s.neck);
    a->SetBone(Bone::Head, s.head);
    a->SetBone(Bone::LeftUpperArm, s.upperArm[0]);
    a->SetBone(Bone::RightUpperArm, s.upperArm[1]);
    a->SetBone(Bone::LeftLowerArm, s.lowerArm[0]);
    a->SetBone(Bone::RightLowerArm, s.lowerArm[1]);
    a->SetBone(Bone::LeftHand, s.hand[0]);
    a->SetBone(Bone::RightHand, s.hand[1]);
    a->SetBone(Bone::LeftUpperLeg, s.upperLeg[0]);
    a->SetBone(Bone::RightUpperLeg, s.upperLeg[1]);
    a->SetBone(Bone::LeftLowerLeg, s.lowerLeg[0]);
    a->SetBone(Bone::RightLowerLeg, s.lowerLeg[1]);
    a->SetBone(Bone::LeftFoot, s.foot[0]);
    a->SetBone(Bone::RightFoot, s.foot[1]);
}

// The skin under every outfit: thin limbs that show where clothes end.
void BaseLayer(const Skeleton& s, const Lengths& l) {
    auto skin = Mat("RiderSkin", kSkin);
    // One rod covers spine and chest because the three joints lie on a straight line. It hangs on
    // the spine bone and so does not bend with the chest. The skin stays thinner than the clothes:
    // 0.08 for an upper arm against 0.11 for a sleeve.
    Rod("Skin", s.spine, l.spine + l.chest, 0.26f, skin);
    Rod("Skin", s.neck, l.neck, 0.1f, skin);
    for (int i = 0; i < 2; ++i) {
        Rod("Skin", s.upperArm[i], l.upperArm[i], 0.08f, skin);
        Rod("Skin", s.lowerArm[i], l.lowerArm[i], 0.07f, skin);
        Shape(PrimitiveType::Sphere, "Skin", s.hand[i], Vector3(0.0f), Vector3(0.09f), skin);
        Rod("Skin", s.upperLeg[i], l.upperLeg[i], 0.12f, skin);
        Rod("Skin", s.lowerLeg[i], l.lowerLeg[i], 0.09f, skin);
        Shape(PrimitiveType::Cube, "Skin", s.foot[i], {0.0f, 0.0f, 0.05f}, {0.08f, 0.06f, 0.18f}, skin);
    }
}

// A piece: its first shape carries the material; the others follow its switch.
struct Piece {
    // Filled by NewPiece. In a default Piece `links` is null, so Add must not be called before
    // that.
    GameObject* anchor = nullptr;
    LinkedParts* links = nullptr;
    std::shared_ptr<engine::Material> material;
    void Add(GameObject* part) {
        // Parts start hidden, in step with an anchor that is switched off; LinkedParts shows them
        // when the anchor is enabled.
        part->SetActive(false);
        links->parts.push_back(part);
    }
};

Piece NewPiece(const char* name, GameObject* bone, PrimitiveType type, const Vector3& pos, const Vector3& scale,
               const Vector3& euler = Vector3(0.0f)) {
    Piece p;
    // One material per piece: parts meant to match the anchor are created with it, while stripes,
    // soles and boots bring their own.
    p.material = Mat(name, Color::white());
    p.anchor = Shape(type, name, bone, pos, scale, p.material, euler);
    p.links = p.anchor->AddComponent<LinkedParts>();
    return p;
}

// Repeats the few built styles until the slot holds `count` entries; `styles` must not be empty,
// or the remainder divides by zero. With three shirts, entry 4 gets style 1, the same object as
// entries 1 and 7. Code that hides the other entries must therefore do so before showing the
// chosen one, or it may hide that one too.
void Fill(std::vector<engine::Ref<GameObject>>& slot, int count, const std::vector<GameObject*>& styles) {
    for (int i = 0; i < count; ++i) slot.push_back(styles[static_cast<size_t>(i) % styles.size()]);
}

// `Slots` must offer the lists shirt, pants, shoes, set, hair, glasses and mask, and the members
// body and head. The pieces are built once per style and left off. Of the frame only the accent
// colour is read, which is why the standing rider can pass a default one.
template <class Slots>
void Dress(Slots* c, const Skeleton& s, const Lengths& l, const RiderFrame& f) {
    auto dark = Mat("RiderTrim", kDark);
    auto accent = Mat("RiderAccent", f.accent);
    std::vector<GameObject*> styles;
    // Runs after the parts are added, so the finished piece goes into the list with anchor and
    // parts all hidden.
    auto done = [&](Piece& p) {
        p.anchor->SetActive(false);
        styles.push_back(p.anchor);
    };
    // Shirts: short sleeves, long sleeves, a vest with a stripe.
    for (int st = 0; st < 3; ++st) {
        // The extra 0.3 makes the shirt outreach the skin under it. For the standing rider the
        // trunk is 0.46 long, so the shirt is 0.76 tall and the skin rod, with its 0.26 ends,
        // 0.72.
        Piece p = NewPiece("Shirt", s.spine, PrimitiveType::Capsule, {0.0f, (l.spine + l.chest) * 0.5f, 0.0f},
                           {0.34f, (l.spine + l.chest + 0.3f) * 0.5f, 0.29f});  // deeper than the skin under it
        // The loop condition leaves the vest without sleeves. Short sleeves end at 0.6 of the
        // upper arm.
        for (int i = 0; i < 2 && st != 2; ++i) {
            p.Add(Rod("Sleeve", s.upperArm[i], l.upperArm[i] * (st == 0 ? 0.6f : 1.0f), 0.11f, p.material));
            // Stops at 0.9 of the forearm, so the cuff leaves the wrist free.
            if (st == 1) p.Add(Rod("Sleeve", s.lowerArm[i], l.lowerArm[i] * 0.9f, 0.1f, p.material));
        }
        if (st == 2) p.Add(Shape(PrimitiveType::Cube, "Stripe", s.chest, {0.0f, 0.0f, -0.125f}, {0.08f, 0.3f, 0.02f}, dark));
        done(p);
    }
    Fill(c->shirt, 30, styles);
    styles.clear();
    // Trousers: long, shorts, long with a side stripe.
    for (int st = 0; st < 3; ++st) {
        Piece p = NewPiece("Pants", s.hips, PrimitiveType::Cube, {0.0f, 0.0f, 0.0f}, {0.34f, 0.18f, 0.26f});
        for (int i = 0; i < 2; ++i) {
            p.Add(Rod("Leg", s.upperLeg[i], l.upperLeg[i] * (st == 1 ? 0.55f : 1.0f), 0.17f, p.material));
            if (st != 1) p.Add(Rod("Leg", s.lowerLeg[i], l.lowerLeg[i] * 0.85f, 0.13f, p.material));
            // The offset of 0.085 is half the leg's thickness of 0.17, so the stripe straddles the
            // surface on the outer side and part of it shows.
            if (st == 2)
                p.Add(Shape(PrimitiveType::Cube, "Stripe", s.upperLeg[i], {(i == 0 ? -0.085f : 0.085f), l.upperLeg[i] * 0.5f, 0.0f},
                            {0.015f, l.upperLeg[i], 0.05f}, accent));
        }
        done(p);
    }
    Fill(c->pants, 29, styles);
    styles.clear();
    // Shoes: boots and trainers with a white sole.
    auto sole = Mat("Sole", {0.95f, 0.95f, 0.95f, 1.0f});
    for (int st = 0; st < 2; ++st) {
        // The left shoe is the anchor and the right one a linked part, so one switch covers the
        // pair. Boot and trainer share their lower edge: 0.04 - 0.08 and 0 - 0.04 both give -0.04.
        Piece p = NewPiece("Shoes", s.foot[0], PrimitiveType::Cube, {0.0f, st == 0 ? 0.04f : 0.0f, 0.06f},
                           {0.11f, st == 0 ? 0.16f : 0.08f, 0.23f});
        p.Add(Shape(PrimitiveType::Cube, "Shoe", s.foot[1], {0.0f, st == 0 ? 0.04f : 0.0f, 0.06f},
                    {0.11f, st == 0 ? 0.16f : 0.08f, 0.23f}, p.material));
        if (st == 1)
            for (int i = 0; i < 2; ++i) p.Add(Shape(PrimitiveType::Cube, "Sole", s.foot[i], {0.0f, -0.045f, 0.06f}, {0.12f, 0.02f, 0.24f}, sole));
        done(p);
    }
    Fill(c->shoes, 28, styles);
    styles.clear();
    // Sets: a one-piece riding suit, plain or with a racing stripe.
    for (int st = 0; st < 2; ++st) {
        // Slightly larger than the shirt, trousers and sleeves throughout, and with its own boots,
        // so one piece dresses the whole body.
        Piece p = NewPiece("Set", s.spine, PrimitiveType::Capsule, {0.0f, (l.spine + l.chest) * 0.5f, 0.0f},
                           {0.36f, (l.spine + l.chest + 0.32f) * 0.5f, 0.31f});
        p.Add(Shape(PrimitiveType::Cube, "Suit", s.hips, Vector3(0.0f), {0.35f, 0.19f, 0.27f}, p.material));
        for (int i = 0; i < 2; ++i) {
            p.Add(Rod("Suit", s.upperArm[i], l.upperArm[i], 0.115f, p.material));
            p.Add(Rod("Suit", s.lowerArm[i], l.lowerArm[i], 0.105f, p.material));
            p.Add(Rod("Suit", s.upperLeg[i], l.upperLeg[i], 0.175f, p.material));
            p.Add(Rod("Suit", s.lowerLeg[i], l.lowerLeg[i], 0.135f, p.material));
            p.Add(Shape(PrimitiveType::Cube, "Boot", s.foot[i], {0.0f, 0.04f, 0.06f}, {0.115f, 0.16f, 0.24f}, dark));
        }
        if (st == 1) p.Add(Shape(PrimitiveType::Cube, "Stripe", s.chest, {0.0f, 0.0f, -0.135f}, {0.1f, 0.32f, 0.02f}, accent));
        done(p);
    }
    Fill(c->set, 6, styles);
    styles.clear();
    // Hair: short, a crest, long at the back, spikes.
    for (int st = 0; st < 4; ++st) {
        // Starts empty and is filled by the branch for its style. A new style needs its own branch
        // as well as a higher loop limit, since `done` uses the anchor without a test. The masks
        // below work the same way.
        Piece p;
        if (st == 0) p = NewPiece("Hair", s.head, PrimitiveType::Sphere, {0.0f, 0.05f, -0.01f}, {0.23f, 0.15f, 0.25f});
        if (st == 1) p = NewPiece("Hair", s.head, PrimitiveType::Cube, {0.0f, 0.12f, -0.01f}, {0.05f, 0.12f, 0.24f});
        if (st == 2) {
            p = NewPiece("Hair", s.head, PrimitiveType::Sphere, {0.0f, 0.05f, -0.02f}, {0.24f, 0.16f, 0.26f});
            p.Add(Shape(PrimitiveType::Cube, "Hair", s.head, {0.0f, -0.07f, -0.11f}, {0.2f, 0.24f, 0.05f}, p.material));
        }
        if (st == 3) {
            p = NewPiece("Hair", s.head, PrimitiveType::Cube, {0.0f, 0.12f, 0.0f}, {0.06f, 0.1f, 0.06f}, {0, 0, 0});
            // The side spikes lean outward: a positive turn about z tips +Y towards negative x, so
            // the spike at -0.07 gets +25 degrees and the other -25.
            for (float x : {-0.07f, 0.07f})
                p.Add(Shape(PrimitiveType::Cube, "Hair", s.head, {x, 0.1f, -0.02f}, {0.06f, 0.09f, 0.06f}, p.material,
                            {0, 0, x < 0 ? 25.0f : -25.0f}));
        }
        done(p);
    }
    Fill(c->hair, 16, styles);
    styles.clear();
    // Glasses: a visor bar, two round lenses.
    for (int st = 0; st < 2; ++st) {
        // The visor is one bar across the face. For round glasses the anchor is the lens at
        // negative x, and the second lens is linked to it.
        Piece p = NewPiece("Glasses", s.head, st == 0 ? PrimitiveType::Cube : PrimitiveType::Sphere,
                           {st == 0 ? 0.0f : -0.045f, 0.01f, 0.105f}, st == 0 ? Vector3(0.2f, 0.05f, 0.03f) : Vector3(0.06f, 0.06f, 0.03f));
        if (st == 1) p.Add(Shape(PrimitiveType::Sphere, "Lens", s.head, {0.045f, 0.01f, 0.105f}, {0.06f, 0.06f, 0.03f}, p.material));
        done(p);
    }
    Fill(c->glasses, 12, styles);
    styles.clear();
    // Masks: over the mouth, a full face, a bandana band.
    for (int st = 0; st < 3; ++st) {
        Piece p;
        if (st == 0) p = NewPiece("Mask", s.head, PrimitiveType::Cube, {0.0f, -0.05f, 0.09f}, {0.17f, 0.08f, 0.06f});
        if (st == 1) p = NewPiece("Mask", s.head, PrimitiveType::Sphere, {0.0f, 0.0f, 0.01f}, {0.235f, 0.25f, 0.24f});
        if (st == 2) p = NewPiece("Mask", s.head, PrimitiveType::Cube, {0.0f, 0.05f, 0.0f}, {0.235f, 0.05f, 0.235f});
        done(p);
    }
    Fill(c->mask, 18, styles);

    // The two base models: the full body's head with its face, and the bare head a set shows.
    auto skin = Mat("RiderFace", kSkin);
    GameObject* body = Shape(PrimitiveType::Sphere, "body", s.head, {0.0f, 0.0f, 0.0f}, {0.2f, 0.23f, 0.22f}, skin);
    GameObject* head = Shape(PrimitiveType::Sphere, "head", s.head, {0.0f, 0.0f, 0.0f}, {0.21f, 0.24f, 0.23f}, skin);
    // Both spheres sit at the same point and `head` is the larger, so it would swallow `body` if
    // both were on. The rider starts with `body` showing.
    head->SetActive(false);
    c->body = body;
    c->head = head;
}

// The joints of the rider standing at ease, feet on the ground at the origin, facing +Z.
Joints Standing() {
    // Fixed heights in place of a bike's frame. The foot joint is at 0.07 because the shoes reach
    // below it: a boot's lower edge, 0.04 under the joint, ends up 0.03 above the ground.
    Joints j;
    j.hips = {0.0f, 0.95f, 0.0f};
    j.spine = j.hips + Vector3(0.0f, 0.07f, 0.0f);
    j.neck = {0.0f, 1.48f, 0.0f};
    j.chest = (j.spine + j.neck) * 0.5f;
    j.head = j.neck + Vector3(0.0f, 0.13f, 0.01f);
    for (int i = 0; i < 2; ++i) {
        const float s = i == 0 ? -1.0f : 1.0f;
        j.shoulder[i] = {s * 0.21f, j.neck.y - 0.05f, 0.0f};
        j.elbow[i] = {s * 0.26f, 1.14f, -0.02f};
        j.hand[i] = {s * 0.28f, 0.86f, 0.03f};
        j.hip[i] = {s * 0.11f, 0.92f, 0.0f};
        j.knee[i] = {s * 0.12f, 0.5f, 0.02f};
        j.foot[i] = {s * 0.13f, 0.07f, 0.0f};
    }
    return j;
}

}  // namespace

GameObject* BuildStandingRider(GameObject* parent) {
    GameObject* rider = GameObject::Create("Character", parent);
    const Joints j = Standing();
    const Lengths l = Measure(j);
    const Skeleton s = BuildSkeleton(rider, j);
    // This rider gets the humanoid bones but no constraints or controller, so nothing here moves
    // him out of the standing pose.
    MapBones(rider->AddComponent<engine::Animator>(), s);
    BaseLayer(s, l);
    // Dressed like the riding rider, from the same slots, so the pick shows on both.
    Dress(rider->AddComponent<Character>(), s, l, RiderFrame{});
    return rider;
}


// The order matters: bones first, then the rig nodes, the pose targets and the controller that
// links them, and last the constraints, which need both bones and rig nodes. `steering` becomes
// the parent of the grips, and `targets` holds the other pose targets.
engine::Animator* BuildRider(GameObject* model, GameObject* targets, GameObject* steering,
                             TorquixBP_Pro::TorquixBikeControllerPro* bike, const RiderFrame& f) {
    using namespace TorquixBP_Pro;
    const Joints j = Seated(f);
    const Lengths l = Measure(j);
    GameObject* rider = GameObject::Create("Rider", model);
    const engine::Transform& sp = rider->transform();
    const Skeleton s = BuildSkeleton(rider, j);
    auto* animator = rider->AddComponent<engine::Animator>();
    MapBones(animator, s);
    BaseLayer(s, l);
    Dress(rider->AddComponent<Character>(), s, l, f);

    // Rig targets (what the constraints follow) and pose targets (where the controller moves
    // them), in the same space.
    auto rigNode = [&](const char* name, const Vector3& p, const Quaternion& q = engine::Quat::identity) {
        return NodeAt(name, rider, sp, p, q);
    };
    // Spine and chest share this rotation because the chest lies on the line from spine to neck.
    // Starting both rig targets at it means the constraints keep the seated pose until a target is
    // turned.
    const Quaternion spineRest = Along(j.spine, j.chest);
    GameObject* hipTarget = rigNode("HipTarget", j.hips);
    GameObject* spineRoot = rigNode("SpineRootTarget", j.spine, spineRest);
    // Sits at the spine joint like the root target. Only its rotation matters, since the chest is
    // driven by a rotation constraint.
    GameObject* spineTip = rigNode("SpineTipTarget", j.spine, spineRest);
    std::array<GameObject*, 2> legTarget, legHint, handTarget, handHint;
    for (int i = 0; i < 2; ++i) {
        const float side = i == 0 ? -1.0f : 1.0f;
        legTarget[i] = rigNode(i == 0 ? "LeftLegTarget" : "RightLegTarget", j.foot[i]);
        // The hints show the two-bone solver which way a limb should bend: knees forward and
        // slightly out, elbows out, down and back.
        legHint[i] = rigNode(i == 0 ? "LeftLegHint" : "RightLegHint", j.knee[i] + Vector3(side * 0.05f, 0.05f, 0.4f));
        handTarget[i] = rigNode(i == 0 ? "LeftHandTarget" : "RightHandTarget", j.hand[i]);
        handHint[i] = rigNode(i == 0 ? "LeftHandHint" : "RightHandHint", j.elbow[i] + Vector3(side * 0.3f, -0.15f, -0.1f));
    }
    // Twelve units ahead and 0.3 below the head, so the rider looks about 1.4 degrees downward.
    // The distance keeps small movements of the head from swinging the gaze.
    GameObject* look = rigNode("HeadLookAtTarget", j.head + Vector3(0.0f, -0.3f, 12.0f));

    // The seated joints are reused as coordinates of this object, so it has to share the rider's
    // position and rotation for both sets of targets to line up.
    const engine::Transform& tp = targets->transform();
    auto pose = [&](const char* name, const Vector3& p, const Quaternion& q = engine::Quat::identity) {
        return NodeAt(name, targets, tp, p, q);
    };
    // Multiplied from the left, so the turn is about the sideways axis of the targets and not of
    // the leaning spine. Positive angles lean forward: 14 for high speed, -10 for reversing.
    auto pitch = [&](float deg) { return engine::Quat::AngleAxis(deg, engine::Vec3::right) * spineRest; };
    // On its own object: in the garage it switches that object off, not the rider.
    auto* ctl = GameObject::Create("BikerAnimation", rider)->AddComponent<BikerAnimationController>();
    ctl->bikeController = bike;
    ctl->maxHipPosOffset = 0.08f;  // the hands must still reach the grips at full lean
    // The hip poses differ by centimetre-sized steps from the seated hips: lower and further
    // forward with speed, up by 0.1 in the air, back by 0.03 in reverse.
    ctl->hipIdleTarget = pose("hipIdleTarget", j.hips);
    ctl->hipNormalSpeedTarget = pose("hipNormalSpeedTarget", j.hips + Vector3(0.0f, -0.01f, 0.02f));
    ctl->hipHighSpeedTarget = pose("hipHighSpeedTarget", j.hips + Vector3(0.0f, -0.02f, 0.05f));
    ctl->hipInAirTarget = pose("hipInAirTarget", j.hips + Vector3(0.0f, 0.1f, 0.02f));
    ctl->hipReverseTarget = pose("hipReverseTarget", j.hips + Vector3(0.0f, 0.0f, -0.03f));
    ctl->spineIdleTarget = pose("spineIdleTarget", j.spine, pitch(-6.0f));
    ctl->spineNormalSpeedTarget = pose("spineNormalSpeedTarget", j.spine, pitch(4.0f));
    ctl->spineHighSpeedTarget = pose("spineHighSpeedTarget", j.spine, pitch(14.0f));
    ctl->spineReverseTarget = pose("spineReverseTarget", j.spine, pitch(-10.0f));
    for (int i = 0; i < 2; ++i) {
        const float side = i == 0 ? -1.0f : 1.0f;
        // Where a foot rests beside the standing bike: further out than the seated foot at 0.19,
        // and 0.05 above the ground because the target is the foot joint and not the sole.
        const Vector3 ground{side * 0.36f, f.groundY + 0.05f, f.seatZ + 0.14f};
        GameObject* idle = pose(i == 0 ? "leftlegIdleTarget" : "rightlegIdleTarget", ground);
        GameObject* motion = pose(i == 0 ? "leftlegInMotionTarget" : "rightlegInMotionTarget", j.foot[i]);
        GameObject* reverse = pose(i == 0 ? "leftlegReverseTarget" : "rightlegReverseTarget", ground + Vector3(0, 0, -0.05f));
        (i == 0 ? ctl->leftlegIdleTarget : ctl->rightlegIdleTarget) = idle;
        (i == 0 ? ctl->leftlegInMotionTarget : ctl->rightlegInMotionTarget) = motion;
        (i == 0 ? ctl->leftlegReverseTarget : ctl->rightlegReverseTarget) = reverse;
        // Grips on the handlebar, so the hands follow the steering.
        GameObject* grip = GameObject::Create(i == 0 ? "leftHandTarget" : "rightHandTarget", steering);
        // The same offsets Seated adds to the handlebar position for the hands, so the grips meet
        // the resting hands when `steering` sits at that position unturned.
        grip->transform().SetLocalPosition({side * 0.3f, 0.02f, -0.02f});
        GameObject* back = GameObject::Create(i == 0 ? "leftHandReverseTarget" : "rightHandReverseTarget", steering);
        // Closer together, a little higher and further back than the normal grips, for the
        // reversing posture.
        back->transform().SetLocalPosition({side * 0.25f, 0.03f, -0.07f});
        (i == 0 ? ctl->leftHandTarget : ctl->rightHandTarget) = grip;
        (i == 0 ? ctl->leftHandReverseTarget : ctl->rightHandReverseTarget) = back;
    }
    ctl->hipTarget_rig = hipTarget;
    ctl->spineRootTarget_rig = spineRoot;
    ctl->spineTipTarget_rig = spineTip;
    ctl->rightLegTarget_rig = legTarget[1];
    ctl->rightLegHint_rig = legHint[1];
    ctl->leftLegTarget_rig = legTarget[0];
    ctl->leftLegHint_rig = legHint[0];
    ctl->rightHandTarget_rig = handTarget[1];
    ctl->leftHandTarget_rig = handTarget[0];
    ctl->headLookAtTarget_rig = look;
    // The same pose targets are listed on the `targets` object too. The copy has to come after the
    // controller's fields are set, or it would hold nulls.
    auto* holder = targets->AddComponent<BikerAnimationTargets>();
    holder->hipIdleTarget = ctl->hipIdleTarget;
    holder->hipNormalSpeedTarget = ctl->hipNormalSpeedTarget;
    holder->hipHighSpeedTarget = ctl->hipHighSpeedTarget;
    holder->hipInAirTarget = ctl->hipInAirTarget;
    holder->hipReverseTarget = ctl->hipReverseTarget;
    holder->spineIdleTarget = ctl->spineIdleTarget;
    holder->spineNormalSpeedTarget = ctl->spineNormalSpeedTarget;
    holder->spineHighSpeedTarget = ctl->spineHighSpeedTarget;
    holder->spineReverseTarget = ctl->spineReverseTarget;
    holder->leftlegIdleTarget = ctl->leftlegIdleTarget;
    holder->leftlegInMotionTarget = ctl->leftlegInMotionTarget;
    holder->leftlegReverseTarget = ctl->leftlegReverseTarget;
    holder->rightlegIdleTarget = ctl->rightlegIdleTarget;
    holder->rightlegInMotionTarget = ctl->rightlegInMotionTarget;
    holder->rightlegReverseTarget = ctl->rightlegReverseTarget;
    holder->leftHandTarget = ctl->leftHandTarget;
    holder->rightHandTarget = ctl->rightHandTarget;
    holder->leftHandReverseTarget = ctl->leftHandReverseTarget;
    holder->rightHandReverseTarget = ctl->rightHandReverseTarget;

    // The rig, solved after every frame in this order.
    auto* rig = rider->AddComponent<engine::RigBuilder>();
    auto* refs = rider->AddComponent<BikerRigReferences>();
    auto* hip = rider->AddComponent<engine::MultiParentConstraint>();
    hip->constrainedObject = s.hips;
    hip->sources = {{hipTarget, 1.0f}};
    auto* spineR = rider->AddComponent<engine::MultiRotationConstraint>();
    spineR->constrainedObject = s.spine;
    spineR->sources = {{spineRoot, 1.0f}};
    auto* spineT = rider->AddComponent<engine::MultiRotationConstraint>();
    spineT->constrainedObject = s.chest;
    spineT->sources = {{spineTip, 1.0f}};
    std::array<engine::TwoBoneIKConstraint*, 2> legs{}, hands{};
    for (int i = 0; i < 2; ++i) {
        legs[i] = rider->AddComponent<engine::TwoBoneIKConstraint>();
        legs[i]->root = s.upperLeg[i];
        legs[i]->mid = s.lowerLeg[i];
        legs[i]->tip = s.foot[i];
        legs[i]->target = legTarget[i];
        legs[i]->hint = legHint[i];
        // The foot is pulled to the target's position only and does not take over its rotation.
        // The hands below keep the constraint's default.
        legs[i]->targetRotationWeight = 0.0f;
    }
    for (int i = 0; i < 2; ++i) {
        hands[i] = rider->AddComponent<engine::TwoBoneIKConstraint>();
        hands[i]->root = s.upperArm[i];
        hands[i]->mid = s.lowerArm[i];
        hands[i]->tip = s.hand[i];
        hands[i]->target = handTarget[i];
        hands[i]->hint = handHint[i];
    }
    auto* head = rider->AddComponent<engine::MultiAimConstraint>();
    head->constrainedObject = s.head;
    head->sources = {{look, 1.0f}};
    // Below 1, so the head turns only part of the way to the target and keeps some of the body's
    // posture.
    head->weight = 0.6f;
    // Parents come before children. The hips carry everything, and the spine and chest move the
    // shoulders, so arms solved earlier would be dragged off the grips. The head comes last
    // because the trunk moves it as well.
    rig->layers = {hip, spineR, spineT, legs[1], legs[0], hands[1], hands[0], head};
    // Publishes the constraints and rig nodes by role, so other code can reach them without
    // searching the rider's components.
    refs->hipRig = hip;
    refs->spineRootRig = spineR;
    refs->spineTipRig = spineT;
    refs->RightLegRig = legs[1];
    refs->LeftLegRig = legs[0];
    refs->RightHandRig = hands[1];
    refs->LeftHandRig = hands[0];
    refs->headRig = head;
    refs->hipTarget = hipTarget;
    refs->spineRootTarget = spineRoot;
    refs->spineTipTarget = spineTip;
    refs->rightLegTarget = legTarget[1];
    refs->rightLegHint = legHint[1];
    refs->leftLegTarget = legTarget[0];
    refs->leftLegHint = legHint[0];
    refs->rightHandTarget = handTarget[1];
    refs->rightHandHint = handHint[1];
    refs->leftHandTarget = handTarget[0];
    refs->leftHandHint = handHint[0];
    refs->headLookAtTarget = look;
    return animator;
}

// ---- the ragdoll ----------------------------------------------------------------------

namespace {

GameObject* BuildRagdoll(GameObject* parent, const char* name, Color suitColour, Color legColour) {
    using namespace TorquixBP_Pro;
    RiderFrame f;  // the bike sets the pose; these proportions only size the bones
    f.hub = -0.3f;
    f.seatZ = -0.23f;
    const Joints j = Seated(f);
    GameObject* root = GameObject::Create(name, parent);
    const engine::Transform& sp = root->transform();
    auto* animator = root->AddComponent<engine::Animator>();
    auto* refs = root->AddComponent<RagdollReference>();
    auto suit = Mat("RagdollSuit", suitColour);
    auto skin = Mat("RagdollSkin", kSkin);
    auto jeans = Mat("RagdollJeans", legColour);
    // The two materials are kept on the reference component so that top and legs can be recoloured
    // separately. The feet below use the top's material.
    refs->top = suit;
    refs->legs = jeans;

    // One loose body per bone, its +Y along the bone.
    auto body = [&](const char* name, const Vector3& at, const Vector3& to, float radius, float mass,
                    std::shared_ptr<engine::Material> m) {
        const float len = engine::Vec3::Distance(at, to);
        // The bodies are all direct children of the root and not nested like the live bones.
        // Physics moves each one by itself, and only the joints hold them together.
        GameObject* g = NodeAt(name, root, sp, at, Along(at, to));
        g->SetLayer(RagdollActivator::kRagdollLayer);
        auto* rb = g->AddComponent<engine::Rigidbody>();
        rb->SetMass(mass);
        rb->SetDrag(0.05f);
        rb->SetAngularDrag(0.6f);
        auto* cap = g->AddComponent<engine::CapsuleCollider>();
        // 1 selects the y axis, the one NodeAt has just aimed along the bone; the hands and feet
        // below use 2, for z.
        cap->SetDirection(1);
        cap->SetRadius(radius);
        // A capsule cannot be shorter than its two round ends. The hips body is only about 0.12
        // long with radius 0.14, so its height becomes 0.28.
        cap->SetHeight(std::max(len, 2.0f * radius));
        cap->SetCenter({0.0f, len * 0.5f, 0.0f});
        Rod("Shape", g, len, radius * 2.0f, m);
        return g;
    };
    // Hands and feet keep the live bones' frame: a short capsule along z.
    auto blob = [&](const char* name, const Vector3& at, float radius, float len, float mass,
                    std::shared_ptr<engine::Material> m) {
        GameObject* g = NodeAt(name, root, sp, at);
        g->SetLayer(RagdollActivator::kRagdollLayer);
        auto* rb = g->AddComponent<engine::Rigidbody>();
        rb->SetMass(mass);
        rb->SetAngularDrag(0.6f);
        auto* cap = g->AddComponent<engine::CapsuleCollider>();
        cap->SetDirection(2);
        cap->SetRadius(radius);
        cap->SetHeight(len);
        // Set forward of the joint by 0.3 of the length, so a foot of 0.2 reaches from 0.04 behind
        // the ankle to 0.16 in front.
        cap->SetCenter({0.0f, 0.0f, len * 0.3f});
        Shape(PrimitiveType::Cube, "Shape", g, {0.0f, 0.0f, len * 0.3f}, {radius * 2, radius * 1.6f, len}, m);
        return g;
    };
    // Both bodies must already exist, as the parent's Rigidbody is looked up here. The y axis is
    // the twist axis because it runs along the bone. `a` and `b` fill the cone's swing spans and
    // also the limits about x, from -a to b, whichever kind is chosen.
    auto joint = [](GameObject* child, GameObject* parentBone, engine::Joint::Kind kind, float a, float b, float twist) {
        auto* jt = child->AddComponent<engine::Joint>();
        jt->kind = kind;
        jt->connectedBody = parentBone->GetComponent<engine::Rigidbody>();
        jt->axis = {0.0f, 1.0f, 0.0f};
        jt->swingSpan1 = a;
        jt->swingSpan2 = b;
        jt->twistSpan = twist;
        // Hinges bend about x only.
        jt->lowAngular = {-a, -5.0f, -5.0f};
        jt->highAngular = {b, 5.0f, 5.0f};
        return jt;
    };
    GameObject* hips = body("Hips", j.hips + Vector3(0, -0.05f, 0), j.spine, 0.14f, 10.0f, jeans);
    // One body stands for both trunk segments, from the spine joint to the neck.
    GameObject* chest = body("Chest", j.spine, j.neck, 0.15f, 14.0f, suit);
    // Extended 0.12 above the head joint, so the capsule encloses the skull and not just the neck.
    GameObject* head = body("Head", j.neck, j.head + Vector3(0, 0.12f, 0), 0.11f, 5.0f, skin);
    joint(chest, hips, engine::Joint::Kind::ConeTwist, 25, 25, 15);
    joint(head, chest, engine::Joint::Kind::ConeTwist, 35, 35, 30);
    // Named by the live bones they start on: the trunk body from the spine, the head body from
    // the neck.
    animator->SetBone(Bone::Hips, hips);
    // Unlike in MapBones, the Chest and Head slots stay unset here, because these two bodies start
    // at the spine and neck joints.
    animator->SetBone(Bone::Spine, chest);
    animator->SetBone(Bone::Neck, head);
    refs->hips = hips->GetComponent<engine::Rigidbody>();
    refs->chest = chest->GetComponent<engine::Rigidbody>();
    refs->head = head->GetComponent<engine::Rigidbody>();
    // Each limb is built from the trunk outward, so a joint always finds its parent. The masses
    // fall towards the ends: 29 for the trunk and head and 17 for each side give 63 in all.
    for (int i = 0; i < 2; ++i) {
        const bool left = i == 0;
        GameObject* ua = body(left ? "UpperArm_L" : "UpperArm_R", j.shoulder[i], j.elbow[i], 0.05f, 2.5f, suit);
        GameObject* la = body(left ? "LowerArm_L" : "LowerArm_R", j.elbow[i], j.hand[i], 0.045f, 1.5f, suit);
        GameObject* hd = blob(left ? "Hand_L" : "Hand_R", j.hand[i], 0.05f, 0.06f, 0.5f, skin);
        GameObject* ul = body(left ? "UpperLeg_L" : "UpperLeg_R", j.hip[i], j.knee[i], 0.075f, 7.0f, jeans);
        GameObject* ll = body(left ? "LowerLeg_L" : "LowerLeg_R", j.knee[i], j.foot[i], 0.06f, 4.0f, jeans);
        GameObject* ft = blob(left ? "Foot_L" : "Foot_R", j.foot[i], 0.05f, 0.2f, 1.5f, suit);
        joint(ua, chest, engine::Joint::Kind::ConeTwist, 70, 70, 40);
        // Elbow and knee are hinges with opposite ranges. The elbow's 0 and 120 allow 0 to 120
        // degrees about x, and the knee's 120 and 0 allow -120 to 0, so neither bends the wrong
        // way.
        joint(la, ua, engine::Joint::Kind::SixDof, 0, 120, 0);
        joint(hd, la, engine::Joint::Kind::ConeTwist, 40, 40, 20);
        joint(ul, hips, engine::Joint::Kind::ConeTwist, 60, 40, 20);
        joint(ll, ul, engine::Joint::Kind::SixDof, 120, 0, 0);
        joint(ft, ll, engine::Joint::Kind::ConeTwist, 30, 30, 10);
        animator->SetBone(left ? Bone::LeftUpperArm : Bone::RightUpperArm, ua);
        animator->SetBone(left ? Bone::LeftLowerArm : Bone::RightLowerArm, la);
        animator->SetBone(left ? Bone::LeftHand : Bone::RightHand, hd);
        animator->SetBone(left ? Bone::LeftUpperLeg : Bone::RightUpperLeg, ul);
        animator->SetBone(left ? Bone::LeftLowerLeg : Bone::RightLowerLeg, ll);
        animator->SetBone(left ? Bone::LeftFoot : Bone::RightFoot, ft);
        // Wraps the body in the engine's reference type that the fields of the reference component
        // take.
        auto rb = [](GameObject* g) { return engine::Ref<engine::Rigidbody>(g->GetComponent<engine::Rigidbody>()); };
        (left ? refs->leftUpperArm : refs->rightUpperArm) = rb(ua);
        (left ? refs->leftLowerArm : refs->rightLowerArm) = rb(la);
        (left ? refs->leftHand : refs->rightHand) = rb(hd);
        (left ? refs->leftUpperLeg : refs->rightUpperLeg) = rb(ul);
        (left ? refs->leftLowerLeg : refs->rightLowerLeg) = rb(ll);
        (left ? refs->leftFoot : refs->rightFoot) = rb(ft);
    }
    return root;
}

}  // namespace

// Ties each address to a builder and creates no ragdoll itself. The two differ only in name and
// colours; bones, masses and joints are the same.
void RegisterRiderTemplates() {
    engine::Templates::Register(kRiderRagdollAddress, [](GameObject* parent) {
        return BuildRagdoll(parent, "RiderRagdoll", {0.16f, 0.16f, 0.2f, 1.0f}, {0.18f, 0.22f, 0.34f, 1.0f});
    });
    engine::Templates::Register(kGirlRagdollAddress, [](GameObject* parent) {
        return BuildRagdoll(parent, "GirlRagdoll", {0.85f, 0.3f, 0.55f, 1.0f}, {0.2f, 0.2f, 0.25f, 1.0f});
    });
}

// The girl gets the same frame as the rider, so both are seated by the proportions of one bike.
engine::Animator* BuildPillion(GameObject* model, const RiderFrame& f) { return BuildSeatedGirl(model, f); }
