/*
 * Builds girls from primitive shapes on a 17-bone skeleton and generates their clothes by name. A
 * pose is first worked out as joint positions in model space; those become bone objects, skin
 * shapes are hung on them, and empty clothing slots are added that share the bone list. Garment
 * meshes are made separately, from a table of looks, with each vertex stored in the space of a
 * single bone, so the same garment fits the standing and the seated pose. That works only while
 * body proportions, bone order and bone axes stay common to both.
 */
#include "content/GirlModels.h"

#include <array>
#include <cmath>
#include <regex>
#include <vector>

#include "bike/GirlCustom.h"
#include "content/RiderBuilder.h"
#include "platform/anim/Animator.h"
#include "platform/assets/AssetLibrary.h"
#include "platform/core/GameObject.h"
#include "platform/math/Quaternion.h"
#include "platform/render/Material.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/Primitives.h"
#include "platform/render/SkinnedMeshRenderer.h"
#include "platform/render/Texture.h"

using engine::Color;
using engine::GameObject;
using engine::PrimitiveType;
using engine::Quaternion;
using engine::SkinnedMesh;
using engine::Vector2;
using engine::Vector3;

namespace {

// The skeleton's bones, in the order of every slot's bone list.
enum Bone { Hips, Spine, Chest, Neck, Head, UArmL, UArmR, LArmL, LArmR, HandL, HandR, ULegL, ULegR, LLegL, LLegR,
            // Each right-hand bone directly follows its left-hand one, because the code reaches it
            // by adding 1. kBones comes last and serves as the count.
            FootL, FootR, kBones };
const char* const kBoneNames[kBones] = {"Hips",       "Spine",      "Chest",      "Neck",       "Head",
                                        "UpperArm_L", "UpperArm_R", "LowerArm_L", "LowerArm_R", "Hand_L",
                                        "Hand_R",     "UpperLeg_L", "UpperLeg_R", "LowerLeg_L", "LowerLeg_R",
                                        "Foot_L",     "Foot_R"};
// Parents come before their children, which lets Skeleton create the whole tree in one pass.
const int kParent[kBones] = {-1, Hips, Spine, Chest, Neck, Chest, Chest, UArmL, UArmR, LArmL, LArmR,
                             Hips, Hips, ULegL, ULegR, LLegL, LLegR};
// The bone each runs towards (its +Y); -1 for the bones that keep the model's axes.
const int kTowards[kBones] = {-1, Chest, Neck, Head, -1, LArmL, LArmR, HandL, HandR, -1, -1,
                              LLegL, LLegR, FootL, FootR, -1, -1};

// One body for every girl, so one set of pieces fits both poses.
constexpr float kUpperLeg = 0.36f, kLowerLeg = 0.40f, kUpperArm = 0.25f, kLowerArm = 0.23f;
// Joint spacing, skin and clothing are all sized from these lengths, so changing one moves them
// together. kAnkle is the height of the foot joint above the ground.
constexpr float kHipToSpine = 0.07f, kSpine = 0.17f, kChest = 0.17f, kNeck = 0.11f, kAnkle = 0.08f;
constexpr float kLen[kBones] = {kHipToSpine, kSpine, kChest, kNeck, 0, kUpperArm, kUpperArm, kLowerArm, kLowerArm,
                                0, 0, kUpperLeg, kUpperLeg, kLowerLeg, kLowerLeg, 0, 0};

using Joints = std::array<Vector3, kBones>;

Vector3 Dir(Vector3 v) { return engine::Vec3::Normalized(v); }

// The middle joint of a two-bone limb from `root` towards `target`, bent towards `hint`; the
// end joint is written to `end` (the target, or as near as the limb reaches).
Vector3 Bend(Vector3 root, Vector3 target, float l1, float l2, Vector3 hint, Vector3& end) {
    Vector3 to = target - root;
    float d = engine::Vec3::Magnitude(to);
    // With root and target in the same place there is no direction to take, so the limb points
    // straight down.
    const Vector3 dir = d > 1e-5f ? to / d : Vector3(0, -1, 0);
    // Keeps the distance inside what the two bones can span, with a millimetre to spare. It also
    // stays above zero, which the division below needs. An arm of 0.25 and 0.23 is held between
    // 0.021 and 0.479.
    d = std::clamp(d, std::fabs(l1 - l2) + 1e-3f, l1 + l2 - 1e-3f);
    end = root + dir * d;
    const float cosA = std::clamp((l1 * l1 + d * d - l2 * l2) / (2.0f * l1 * d), -1.0f, 1.0f);
    // Only the part of the hint at right angles to the limb can bend it. If the hint runs along
    // the limb nothing is left, and +Z is used instead.
    Vector3 side = hint - dir * engine::Vec3::Dot(hint, dir);
    side = engine::Vec3::Magnitude(side) > 1e-5f ? Dir(side) : Vector3(0, 0, 1);
    return root + dir * (l1 * cosA) + side * (l1 * std::sqrt(1.0f - cosA * cosA));
}

// Shoulders are placed from the neck, so Trunk must have run first. The stored hand is the point
// actually reached, which may fall short of the target.
void Arms(Joints& j, Vector3 handL, Vector3 handR, Vector3 hintL, Vector3 hintR) {
    for (int i = 0; i < 2; ++i) {
        const float s = i == 0 ? -1.0f : 1.0f;
        j[UArmL + i] = {s * 0.16f, j[Neck].y - 0.05f, j[Neck].z - 0.01f};
        Vector3 hand;
        j[LArmL + i] = Bend(j[UArmL + i], i == 0 ? handL : handR, kUpperArm, kLowerArm, i == 0 ? hintL : hintR, hand);
        j[HandL + i] = hand;
    }
}

// Needs the hips in place. Both knees share one hint, while each foot has its own target.
void Legs(Joints& j, Vector3 footL, Vector3 footR, Vector3 hint) {
    for (int i = 0; i < 2; ++i) {
        const float s = i == 0 ? -1.0f : 1.0f;
        j[ULegL + i] = j[Hips] + Vector3(s * 0.09f, -0.04f, 0.0f);
        Vector3 foot;
        j[LLegL + i] = Bend(j[ULegL + i], i == 0 ? footL : footR, kUpperLeg, kLowerLeg, hint, foot);
        j[FootL + i] = foot;
    }
}

// Stacks the spine upwards from the hips, which must already be set. The lean grows with height,
// so the back curves instead of tilting as a whole, and the head sits slightly forward even when
// lean is 0.
void Trunk(Joints& j, float lean) {
    j[Spine] = j[Hips] + Vector3(0.0f, kHipToSpine, 0.0f);
    j[Chest] = j[Spine] + Dir({0.0f, 1.0f, lean * 0.3f}) * kSpine;
    j[Neck] = j[Chest] + Dir({0.0f, 1.0f, lean * 0.6f}) * kChest;
    j[Head] = j[Neck] + Dir({0.0f, 1.0f, lean + 0.08f}) * kNeck;
}

Joints Standing() {
    Joints j{};
    // The 0.04 cancels the drop from hips to leg roots in Legs. Taking off 0.004 leaves 0.756
    // between leg root and ankle for a leg of 0.76, so the knees bend forward by about 0.04
    // instead of locking.
    j[Hips] = {0.0f, kAnkle + kLowerLeg + kUpperLeg + 0.04f - 0.004f, 0.0f};
    Trunk(j, 0.0f);
    Legs(j, {-0.09f, kAnkle, 0.0f}, {0.09f, kAnkle, 0.0f}, {0, 0, 1});
    const Vector3 s = j[Neck] + Vector3(0.0f, -0.05f, 0.0f);
    // The hands end up about 0.45 from the shoulders, within the arm's reach of 0.48, and the
    // hints send the slightly bent elbows backwards.
    Arms(j, s + Vector3(-0.22f, -0.44f, 0.05f), s + Vector3(0.22f, -0.44f, 0.05f), {-0.2f, 0, -1}, {0.2f, 0, -1});
    return j;
}

// Behind the rider, a little higher, her hands at his waist and her feet on the rear pegs.
Joints Seated(const RiderFrame& f) {
    Joints j{};
    // All heights and distances derive from the rider's frame, so she follows when the hub or seat
    // moves.
    const float seatZ = f.seatZ - 0.34f;
    j[Hips] = {0.0f, f.hub + 0.66f, seatZ};
    Trunk(j, 0.12f);
    // Each foot is about 0.51 from its leg root, well short of the leg's 0.76, so the knees bend
    // clearly, upwards and forwards as the hint asks.
    Legs(j, {-0.2f, f.hub + 0.14f, seatZ + 0.14f}, {0.2f, f.hub + 0.14f, seatZ + 0.14f}, {0, 0.4f, 1});
    // Repeats the rider's hip position, 0.06 lower than hers, as the base for the hand targets.
    const Vector3 riderHips{0.0f, f.hub + 0.6f, f.seatZ};
    Arms(j, riderHips + Vector3(-0.17f, 0.14f, -0.06f), riderHips + Vector3(0.17f, 0.14f, -0.06f), {-1, -0.6f, 0},
         {1, -0.6f, 0});
    return j;
}

// Turns the bone's +Y onto the line to the next joint, so shapes can be laid out along Y from 0 to
// the bone's length. Hips, head, hands and feet have no such target and keep the model's axes,
// which keeps the feet level under slanted shins.
Quaternion BoneRotation(const Joints& j, int b) {
    if (kTowards[b] < 0) return engine::Quat::identity;
    const Vector3 d = j[static_cast<size_t>(kTowards[b])] - j[static_cast<size_t>(b)];
    return engine::Vec3::Magnitude(d) > 1e-5f ? engine::Quat::FromToRotation(engine::Vec3::up, d) : engine::Quat::identity;
}

std::array<GameObject*, kBones> Skeleton(GameObject* root, const Joints& j) {
    std::array<GameObject*, kBones> bones{};
    const engine::Transform& space = root->transform();
    for (int b = 0; b < kBones; ++b) {
        GameObject* parent = kParent[b] < 0 ? root : bones[static_cast<size_t>(kParent[b])];
        GameObject* g = GameObject::Create(kBoneNames[b], parent);
        // Joints are in model space, so they are converted through the root and set as world
        // values. Setting them as local values would add the parents' offsets a second time.
        g->transform().SetPositionAndRotation(space.TransformPoint(j[static_cast<size_t>(b)]),
                                              space.rotation() * BoneRotation(j, b));
        bones[static_cast<size_t>(b)] = g;
    }
    return bones;
}

// Position, angles and scale are all relative to the bone, so the shape follows it without further
// work.
GameObject* Shape(PrimitiveType type, const char* name, GameObject* bone, Vector3 pos, Vector3 scale,
                  std::shared_ptr<engine::Material> m, Vector3 euler = Vector3(0.0f)) {
    GameObject* g = engine::Primitives::Create(type, name, bone, Color::white(), std::move(m));
    g->transform().SetLocalPosition(pos);
    g->transform().SetLocalRotation(engine::Quat::Euler(euler));
    g->transform().SetLocalScale(scale);
    return g;
}

// Skin and face: what the clothes leave bare.
void Body(const std::array<GameObject*, kBones>& b) {
    auto skin = engine::Material::Create("GirlSkin", kGirlSkin);
    auto dark = engine::Material::Create("GirlEyes", {0.12f, 0.1f, 0.12f, 1.0f});
    auto lips = engine::Material::Create("GirlLips", {0.85f, 0.36f, 0.42f, 1.0f});
    // The capsule is two units tall, so this scale makes it len + t long, overhanging each joint
    // by half its thickness. The upper arm, 0.25 long and 0.07 thick, comes to 0.32, and the
    // overhang fills the gap at a bent elbow.
    auto rod = [&](Bone bone, float len, float t) {
        Shape(PrimitiveType::Capsule, "Skin", b[bone], {0.0f, len * 0.5f, 0.0f}, {t, (len + t) * 0.5f, t}, skin);
    };
    // One capsule covers both spine and chest but hangs on the spine alone, so bending the chest
    // bone does not bend it.
    Shape(PrimitiveType::Capsule, "Skin", b[Spine], {0.0f, (kSpine + kChest) * 0.5f, 0.0f},
          {0.22f, (kSpine + kChest + 0.16f) * 0.5f, 0.16f}, skin);
    rod(Neck, kNeck, 0.075f);
    Shape(PrimitiveType::Sphere, "Face", b[Head], Vector3(0.0f), {0.19f, 0.22f, 0.2f}, skin);
    for (float x : {-0.036f, 0.036f}) {
        // The face is an ellipsoid whose surface at this x and y lies at about z 0.092. The eye is
        // centred on it, half sunk in and half standing out.
        Shape(PrimitiveType::Sphere, "Eye", b[Head], {x, 0.012f, 0.092f}, {0.03f, 0.036f, 0.02f}, dark);
    }
    Shape(PrimitiveType::Cube, "Mouth", b[Head], {0.0f, -0.048f, 0.093f}, {0.04f, 0.012f, 0.01f}, lips);
    for (int i = 0; i < 2; ++i) {
        rod(static_cast<Bone>(UArmL + i), kUpperArm, 0.07f);
        rod(static_cast<Bone>(LArmL + i), kLowerArm, 0.06f);
        Shape(PrimitiveType::Sphere, "Hand", b[HandL + i], Vector3(0.0f), Vector3(0.075f), skin);
        rod(static_cast<Bone>(ULegL + i), kUpperLeg, 0.115f);
        rod(static_cast<Bone>(LLegL + i), kLowerLeg, 0.085f);
        Shape(PrimitiveType::Cube, "Foot", b[FootL + i], {0.0f, -0.04f, 0.04f}, {0.07f, 0.06f, 0.17f}, skin);
    }
}

// Adds the component that holds the clothing slots, and the slots themselves as children of
// slotsParent. No mesh is assigned here.
GirlCustom* Dressable(GameObject* owner, GameObject* slotsParent, const std::array<GameObject*, kBones>& bones) {
    auto* custom = owner->AddComponent<GirlCustom>();
    auto slot = [&](const char* name) {
        GameObject* g = GameObject::Create(name, slotsParent);
        auto* s = g->AddComponent<engine::SkinnedMeshRenderer>();
        // Vertices refer to bones by index, so every slot lists all the bones in enum order, even
        // those its garment does not use.
        for (GameObject* bone : bones) s->bones.emplace_back(bone);
        s->renderer()->sharedMaterial = engine::Material::Create(std::string("Girl_") + name);
        // An empty slot stays inactive from the start. The slot also has a material of its own, so
        // giving one garment a texture leaves the others alone.
        g->SetActive(false);
        return engine::Ref<engine::SkinnedMeshRenderer>(s);
    };
    custom->hair = slot("hair");
    custom->shirt = slot("shirt");
    custom->shoes = slot("shoes");
    custom->pant = slot("pant");
    custom->accessory = slot("accessory");
    custom->set = slot("set");
    return custom;
}

// ---- the pieces ---------------------------------------------------------------------------

// Textures keep a white band at the right (u above 0.8): a shape mapped there shows its
// vertex colour, every other shape the piece's pattern.
constexpr float kPlainU = 0.9f;

// Gathers primitives into a single skinned mesh, with each vertex bound to exactly one bone. Make
// one per garment, add the shapes, then call Done once.
class PieceMesh {
public:
    explicit PieceMesh(std::string name) { m_.name = std::move(name); }
    // A primitive on a bone; plain shapes take `colour` instead of the texture.
    void Add(Bone bone, PrimitiveType type, Vector3 pos, Vector3 scale, Vector3 euler = Vector3(0.0f),
             bool plain = false, Color colour = Color::white()) {
        const auto src = engine::Primitives::Get(type);
        const Quaternion q = engine::Quat::Euler(euler);
        // Taken before any vertex of this shape is appended. The primitive's own indices start at
        // 0 and are shifted by this amount below.
        const int base = static_cast<int>(m_.vertices.size());
        const auto& v = src->vertices();
        const auto& n = src->normals();
        const auto& uv = src->uv();
        for (size_t i = 0; i < v.size(); ++i) {
            // Scale, then rotation, then offset, giving a position in the bone's own space.
            m_.vertices.push_back(pos + q * (v[i] * scale));
            const Vector3 ni = i < n.size() ? n[i] : Vector3(0, 1, 0);
            // Normals are divided by the scale, not multiplied, so they stay perpendicular on
            // stretched shapes; the rotation and normalising follow. No component of the scale may
            // be zero.
            m_.normals.push_back(Dir(q * (ni / scale)));
            const Vector2 t = i < uv.size() ? uv[i] : Vector2(0.5f);
            // The pattern ends at u 0.78, about texel 50 of 64, and the white band starts at texel
            // 52, so filtering does not bleed white into the cloth. Plain shapes sample u 0.9,
            // well inside the band.
            m_.uv.push_back(plain ? Vector2(kPlainU, 0.5f) : Vector2(t.x * 0.78f, t.y));
            m_.colors.push_back(colour);
            m_.boneOfVertex.push_back(bone);
        }
        for (int idx : src->triangles()) m_.triangles.push_back(base + idx);
    }
    // Uses the same length rule as the skin's rods, so a thicker garment rod over the same bone
    // encloses the skin. The start can be moved along the bone with from.
    void Rod(Bone bone, float len, float t, float from = 0.0f, bool plain = false, Color c = Color::white()) {
        Add(bone, PrimitiveType::Capsule, {0.0f, from + len * 0.5f, 0.0f}, {t, (len + t) * 0.5f, t}, Vector3(0.0f), plain, c);
    }
    // Pass the left bone only; the right one is found by adding 1.
    void Sides(Bone left, float len, float t, float from = 0.0f) {
        Rod(left, len, t, from);
        Rod(static_cast<Bone>(left + 1), len, t, from);
    }
    // Moves the collected mesh out, so the object must not be added to or finished again
    // afterwards.
    std::shared_ptr<SkinnedMesh> Done() { return std::make_shared<SkinnedMesh>(std::move(m_)); }

private:
    SkinnedMesh m_;
};

void Torso(PieceMesh& p, float t = 0.275f, float from = 0.0f) {
    const float len = kSpine + kChest - from;
    p.Add(Spine, PrimitiveType::Capsule, {0.0f, from + len * 0.5f, 0.0f}, {t, (len + 0.2f) * 0.5f, 0.215f});
}

void Waist(PieceMesh& p, float width = 0.27f) { p.Add(Bone::Hips, PrimitiveType::Cube, {0.0f, -0.02f, 0.0f}, {width, 0.13f, 0.19f}); }

std::shared_ptr<SkinnedMesh> Hair(const std::string& name, const GirlLook& l) {
    PieceMesh p(name);
    // The cap is larger than the head but set back by 0.018, so its front reaches z 0.092 and
    // stays behind the face's 0.1. Every style shares this cap and the fringe below.
    p.Add(Head, PrimitiveType::Sphere, {0.0f, 0.03f, -0.018f}, {0.215f, 0.215f, 0.22f});
    p.Add(Head, PrimitiveType::Cube, {0.0f, 0.082f, 0.07f}, {0.17f, 0.045f, 0.06f}, {-25.0f, 0.0f, 0.0f});
    const Color band{0.9f, 0.25f, 0.45f, 1.0f};
    switch (l.hair) {
        case GirlHair::Long:
            p.Add(Head, PrimitiveType::Cube, {0.0f, -0.12f, -0.085f}, {0.2f, 0.3f, 0.055f});
            for (float x : {-0.098f, 0.098f}) p.Add(Head, PrimitiveType::Cube, {x, -0.07f, -0.02f}, {0.035f, 0.22f, 0.12f});
            break;
        case GirlHair::Ponytail:
            p.Add(Head, PrimitiveType::Capsule, {0.0f, -0.04f, -0.165f}, {0.075f, 0.13f, 0.075f}, {40.0f, 0.0f, 0.0f});
            // The band is a plain shape, so it shows its own pink rather than the hair texture.
            // The other styles' bands work alike.
            p.Add(Head, PrimitiveType::Sphere, {0.0f, 0.035f, -0.12f}, Vector3(0.05f), Vector3(0.0f), true, band);
            break;
        case GirlHair::Bob:
            for (float x : {-0.1f, 0.1f}) p.Add(Head, PrimitiveType::Cube, {x, -0.035f, 0.0f}, {0.045f, 0.15f, 0.17f});
            p.Add(Head, PrimitiveType::Cube, {0.0f, -0.04f, -0.09f}, {0.21f, 0.15f, 0.05f});
            break;
        case GirlHair::Bun:
            p.Add(Head, PrimitiveType::Sphere, {0.0f, 0.135f, -0.06f}, Vector3(0.11f));
            p.Add(Head, PrimitiveType::Cylinder, {0.0f, 0.1f, -0.05f}, {0.08f, 0.01f, 0.08f}, {-30.0f, 0.0f, 0.0f}, true, band);
            break;
        case GirlHair::Pigtails:
            for (float s : {-1.0f, 1.0f}) {
                // The sign mirrors both the offset and the tilt, so the tails spread away from the
                // head on each side.
                p.Add(Head, PrimitiveType::Capsule, {s * 0.135f, -0.07f, -0.04f}, {0.065f, 0.12f, 0.065f}, {0.0f, 0.0f, s * -18.0f});
                p.Add(Head, PrimitiveType::Sphere, {s * 0.115f, 0.02f, -0.04f}, Vector3(0.045f), Vector3(0.0f), true, band);
            }
            break;
        case GirlHair::Pixie:
            // The outer tufts sit further back and lean outwards: x 0.06 gives z -0.05 and a roll
            // of 12 degrees, while the middle one stays upright at z 0.01.
            for (float x : {-0.06f, 0.0f, 0.06f})
                p.Add(Head, PrimitiveType::Cube, {x, 0.125f, 0.01f - std::fabs(x)}, {0.05f, 0.05f, 0.07f}, {-20.0f, 0.0f, x * 200.0f});
            break;
    }
    return p.Done();
}

std::shared_ptr<SkinnedMesh> Shirt(const std::string& name, const GirlLook& l) {
    PieceMesh p(name);
    if (l.top == GirlTop::CropTop) Torso(p, 0.28f, 0.1f);
    else Torso(p);
    switch (l.top) {
        case GirlTop::Tee:
        // Half-length sleeves: with its rounded end the sleeve reaches about 0.17 down the 0.25
        // upper arm.
        case GirlTop::CropTop: p.Sides(UArmL, kUpperArm * 0.5f, 0.095f); break;
        case GirlTop::LongSleeve:
        case GirlTop::Jacket:
            p.Sides(UArmL, kUpperArm, 0.095f);
            p.Sides(LArmL, kLowerArm * 0.85f, 0.08f);
            break;
    }
    if (l.top == GirlTop::Jacket) {
        // The zip is a plain grey strip, while the collar after it takes the jacket's texture.
        p.Add(Chest, PrimitiveType::Cube, {0.0f, kChest * 0.2f, 0.1f}, {0.02f, kChest * 1.5f, 0.02f}, Vector3(0.0f), true,
              {0.8f, 0.8f, 0.82f, 1.0f});
        p.Add(Chest, PrimitiveType::Cube, {0.0f, kChest - 0.01f, 0.0f}, {0.24f, 0.05f, 0.2f});
    }
    return p.Done();
}

std::shared_ptr<SkinnedMesh> Pants(const std::string& name, const GirlLook& l) {
    PieceMesh p(name);
    Waist(p);
    switch (l.bottom) {
        case GirlBottom::Jeans:
        case GirlBottom::Trousers:
            p.Sides(ULegL, kUpperLeg, 0.135f);
            p.Sides(LLegL, kLowerLeg * 0.9f, 0.105f, kLowerLeg * 0.04f);
            break;
        case GirlBottom::Shorts: p.Sides(ULegL, kUpperLeg * 0.4f, 0.145f); break;
        case GirlBottom::Skirt:
            Waist(p, 0.3f);
            p.Add(Bone::Hips, PrimitiveType::Cube, {0.0f, -0.13f, 0.005f}, {0.36f, 0.2f, 0.25f});
            // Two wide rods follow the thighs. At the leg roots they are centred 0.09 either side
            // and are 0.21 wide, so they overlap by 0.03 in the middle and read as one skirt, even
            // when she sits.
            p.Sides(ULegL, kUpperLeg * 0.55f, 0.21f);
            break;
    }
    return p.Done();
}

// Heights are relative to the ankle joint. A boot spans -0.08 to 0.08 and a shoe about -0.07 to 0,
// so both run down into the sole, which lies between -0.085 and -0.067.
void Shoe(PieceMesh& p, Bone foot, bool boot, Color sole) {
    p.Add(foot, PrimitiveType::Cube, {0.0f, boot ? 0.0f : -0.035f, 0.04f}, {0.085f, boot ? 0.16f : 0.075f, 0.2f});
    p.Add(foot, PrimitiveType::Cube, {0.0f, -0.076f, 0.04f}, {0.09f, 0.018f, 0.205f}, Vector3(0.0f), true, sole);
}

std::shared_ptr<SkinnedMesh> Shoes(const std::string& name, const GirlLook& l) {
    PieceMesh p(name);
    // Footwear has no entry of its own in a look: a skirt brings dark-soled boots, and any other
    // bottom brings low shoes with white soles.
    const bool boot = l.bottom == GirlBottom::Skirt;
    for (Bone f : {FootL, FootR}) Shoe(p, f, boot, boot ? Color{0.1f, 0.1f, 0.1f, 1.0f} : Color::white());
    return p.Done();
}

// Takes no look, since the shape is the same for everyone and the colour comes from the texture
// alone.
std::shared_ptr<SkinnedMesh> Glasses(const std::string& name) {
    PieceMesh p(name);
    for (float x : {-0.042f, 0.042f}) p.Add(Head, PrimitiveType::Cube, {x, 0.014f, 0.1f}, {0.062f, 0.042f, 0.014f});
    p.Add(Head, PrimitiveType::Cube, {0.0f, 0.02f, 0.104f}, {0.03f, 0.01f, 0.01f});
    for (float x : {-0.088f, 0.088f}) p.Add(Head, PrimitiveType::Cube, {x, 0.018f, 0.05f}, {0.01f, 0.01f, 0.1f});
    return p.Done();
}

// A set replaces a whole outfit, so it brings its own torso, waist and footwear. Callers must rule
// out a look without a set first, because anything other than a jumpsuit is built as a dress.
std::shared_ptr<SkinnedMesh> Set(const std::string& name, const GirlLook& l) {
    PieceMesh p(name);
    Torso(p, 0.28f);
    Waist(p, 0.29f);
    // A darker shade of the set's own colour, at 45 percent of each channel, so 0.9 becomes about
    // 0.4.
    const Color trim{l.setColour.r * 0.45f, l.setColour.g * 0.45f, l.setColour.b * 0.45f, 1.0f};
    if (l.set == GirlSet::Jumpsuit) {
        p.Sides(UArmL, kUpperArm, 0.1f);
        p.Sides(LArmL, kLowerArm * 0.9f, 0.085f);
        p.Sides(ULegL, kUpperLeg, 0.14f);
        p.Sides(LLegL, kLowerLeg * 0.7f, 0.11f);
        const Color gold{1.0f, 0.78f, 0.2f, 1.0f};
        p.Add(Chest, PrimitiveType::Cube, {0.0f, 0.02f, 0.098f}, {0.06f, kChest * 1.6f, 0.012f}, Vector3(0.0f), true, gold);
        for (Bone f : {FootL, FootR}) {
            p.Add(f, PrimitiveType::Cube, {0.0f, 0.02f, 0.04f}, {0.09f, 0.2f, 0.2f}, Vector3(0.0f), true, trim);
            p.Add(f, PrimitiveType::Cube, {0.0f, -0.076f, 0.04f}, {0.095f, 0.02f, 0.21f}, Vector3(0.0f), true, gold);
        }
    } else {
        p.Add(Bone::Hips, PrimitiveType::Cube, {0.0f, -0.16f, 0.005f}, {0.37f, 0.26f, 0.26f});
        p.Sides(ULegL, kUpperLeg * 0.62f, 0.22f);
        p.Add(Chest, PrimitiveType::Cube, {0.0f, -0.06f, 0.0f}, {0.285f, 0.03f, 0.2f}, Vector3(0.0f), true, Color::white());
        for (Bone f : {FootL, FootR}) Shoe(p, f, false, trim);
    }
    return p.Done();
}

// ---- textures -----------------------------------------------------------------------------

Color Mix(Color a, Color b, float t) { return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, 1.0f}; }

// Fills the area left of the band with the pattern and the rest with white. The band must stay
// pure white, because plain shapes multiply their vertex colour with it.
std::shared_ptr<engine::Texture> Pattern(const std::string& name, Color base, GirlPattern pattern, bool streaks) {
    constexpr int kSize = 64, kBand = 52;
    auto t = std::make_shared<engine::Texture>(kSize, kSize);
    t->name = name;
    for (int y = 0; y < kSize; ++y)
        for (int x = 0; x < kSize; ++x) {
            if (x >= kBand) {
                t->SetPixel(x, y, Color::white());
                continue;
            }
            Color c = base;
            // Mixes the coordinates into a repeatable pseudo-random number, so a texture comes out
            // identical each time. Unsigned arithmetic is needed here since the products overflow
            // and must wrap.
            const unsigned h = (static_cast<unsigned>(x) * 73856093u) ^ (static_cast<unsigned>(y) * 19349663u);
            const float noise = static_cast<float>(h % 1000u) / 1000.0f;
            switch (pattern) {
                case GirlPattern::Plain: break;
                case GirlPattern::Stripes: if ((y / 5) % 2) c = Mix(base, Color::white(), 0.75f); break;
                case GirlPattern::Dots: {
                    // Dots sit on a grid of 12 texels, with every other column shifted by half a
                    // cell. Texel (6, 6) is a centre in the first column and (18, 0) is one in the
                    // second. A squared distance below 7 gives a radius of about 2.6.
                    const int cx = x % 12 - 6, cy = (y + (x / 12 % 2) * 6) % 12 - 6;
                    if (cx * cx + cy * cy < 7) c = Color::white();
                    break;
                }
                case GirlPattern::Denim: c = Mix(base, {0.9f, 0.92f, 1.0f, 1.0f}, 0.12f * noise + ((x + y) % 4 == 0 ? 0.08f : 0.0f)); break;
                case GirlPattern::Check:
                    // Dark bands two texels wide repeat every ten, with a thin red line halfway
                    // between them. The dark test comes first, so it wins where the two cross.
                    if (x % 10 < 2 || y % 10 < 2) c = Mix(base, {0.05f, 0.05f, 0.05f, 1.0f}, 0.45f);
                    else if (x % 10 == 5 || y % 10 == 5) c = Mix(base, {0.9f, 0.2f, 0.2f, 1.0f}, 0.35f);
                    break;
            }
            // Applied over the finished pattern: two columns in seven are lightened and the rest
            // darkened, by 8 to 13 percent depending on the noise.
            if (streaks) c = Mix(c, (x % 7 < 2) ? Color{1, 1, 1, 1} : Color{0, 0, 0, 1}, 0.08f + 0.05f * noise);
            t->SetPixel(x, y, c);
        }
    t->Apply();
    return t;
}

// Mesh and texture names share this pattern. Group 1 is the look, group 2 the piece, and group 3
// is present only for textures. The single digit keeps the number within 0 to 9.
const std::regex& PieceName() {
    static const std::regex re("girl_([0-9])_(hair|shirt|pants|shoes|glasses|set)(_tex)?");
    return re;
}

}  // namespace

const GirlLook& GirlLookOf(int id) {
    // Entries are filled by position, so their order must follow the fields of GirlLook. The index
    // is also the digit in asset names, so inserting a look in the middle renumbers those after
    // it.
    static const GirlLook looks[kGirlLooks] = {
        // Lily: long brown hair, a pink tee, jeans, white trainers.
        {GirlHair::Long, {0.36f, 0.2f, 0.1f, 1}, GirlTop::Tee, {0.96f, 0.45f, 0.66f, 1}, GirlPattern::Plain,
         GirlBottom::Jeans, {0.24f, 0.34f, 0.62f, 1}, {0.96f, 0.96f, 0.96f, 1}, false, {}, GirlSet::None, {}, GirlPattern::Plain},
        // Mia: a blonde ponytail and a red polka-dot dress.
        {GirlHair::Ponytail, {0.96f, 0.8f, 0.42f, 1}, GirlTop::Tee, {1, 1, 1, 1}, GirlPattern::Stripes, GirlBottom::Skirt,
         {0.9f, 0.2f, 0.25f, 1}, {0.9f, 0.2f, 0.25f, 1}, false, {}, GirlSet::Dress, {0.9f, 0.17f, 0.22f, 1}, GirlPattern::Dots},
        // Zoe: a black bob, round glasses, a striped teal top, a checked skirt and boots.
        {GirlHair::Bob, {0.08f, 0.07f, 0.09f, 1}, GirlTop::LongSleeve, {0.1f, 0.66f, 0.62f, 1}, GirlPattern::Stripes,
         GirlBottom::Skirt, {0.2f, 0.18f, 0.3f, 1}, {0.2f, 0.15f, 0.13f, 1}, true, {0.55f, 0.1f, 0.16f, 1}, GirlSet::None, {},
         GirlPattern::Check},
        // Ava: a red bun, sunglasses, a white striped crop top, denim shorts, red trainers.
        {GirlHair::Bun, {0.8f, 0.3f, 0.1f, 1}, GirlTop::CropTop, {0.97f, 0.97f, 0.99f, 1}, GirlPattern::Stripes,
         GirlBottom::Shorts, {0.45f, 0.6f, 0.86f, 1}, {0.92f, 0.2f, 0.2f, 1}, true, {0.07f, 0.07f, 0.09f, 1}, GirlSet::None, {},
         GirlPattern::Plain},
        // Ruby: purple pigtails and a black racing suit with gold trim.
        {GirlHair::Pigtails, {0.56f, 0.25f, 0.82f, 1}, GirlTop::Tee, {0.2f, 0.2f, 0.2f, 1}, GirlPattern::Plain,
         GirlBottom::Trousers, {0.2f, 0.2f, 0.2f, 1}, {0.1f, 0.1f, 0.1f, 1}, false, {}, GirlSet::Jumpsuit,
         {0.13f, 0.13f, 0.17f, 1}, GirlPattern::Plain},
        // Nora: a platinum pixie cut, gold glasses, a leather jacket, grey trousers.
        {GirlHair::Pixie, {0.94f, 0.91f, 0.82f, 1}, GirlTop::Jacket, {0.34f, 0.2f, 0.13f, 1}, GirlPattern::Plain,
         GirlBottom::Trousers, {0.46f, 0.47f, 0.52f, 1}, {0.95f, 0.95f, 0.95f, 1}, true, {0.86f, 0.66f, 0.2f, 1},
         GirlSet::None, {}, GirlPattern::Check},
    };
    // Wraps any id into the table. In C++ the remainder of a negative number is negative, hence
    // the extra addition: -1 ends up at the last look.
    const int n = ((id % kGirlLooks) + kGirlLooks) % kGirlLooks;
    return looks[n];
}

// For "girl_2_pants_tex" the look is number 2, whose bottom is a skirt, so the texture is a check
// in that look's bottom colour. Names without the _tex ending return null, as they belong to
// meshes.
std::shared_ptr<engine::Texture> GirlTexture(const std::string& name) {
    std::smatch m;
    if (!std::regex_match(name, m, PieceName()) || !m[3].matched) return nullptr;
    const int id = std::stoi(m[1].str());
    // Checked here because GirlLookOf would wrap a number that is too high and return another
    // girl's colours.
    if (id >= kGirlLooks) return nullptr;
    const GirlLook& l = GirlLookOf(id);
    const std::string piece = m[2].str();
    if (piece == "hair") return Pattern(name, l.hairColour, GirlPattern::Plain, true);
    if (piece == "shirt") return Pattern(name, l.topColour, l.topPattern, false);
    if (piece == "pants")
        return Pattern(name, l.bottomColour,
                       l.bottom == GirlBottom::Jeans || l.bottom == GirlBottom::Shorts ? GirlPattern::Denim
                       : l.bottom == GirlBottom::Skirt                                 ? GirlPattern::Check
                                                                                       : GirlPattern::Plain,
                       false);
    if (piece == "shoes") return Pattern(name, l.shoesColour, GirlPattern::Plain, false);
    if (piece == "glasses") return Pattern(name, l.glassesColour, GirlPattern::Plain, false);
    return Pattern(name, l.setColour, l.setPattern, false);
}

// Pieces are built on request from their name. Names ending in _tex, numbers beyond the table and
// sets for looks that have none all give null.
void RegisterGirlAssets() {
    engine::AssetLibrary<SkinnedMesh>::SetGenerator([](const std::string& name) -> std::shared_ptr<SkinnedMesh> {
        std::smatch m;
        if (!std::regex_match(name, m, PieceName()) || m[3].matched) return nullptr;
        const int id = std::stoi(m[1].str());
        if (id >= kGirlLooks) return nullptr;
        const GirlLook& l = GirlLookOf(id);
        const std::string piece = m[2].str();
        if (piece == "hair") return Hair(name, l);
        if (piece == "shirt") return Shirt(name, l);
        if (piece == "pants") return Pants(name, l);
        if (piece == "shoes") return Shoes(name, l);
        if (piece == "glasses") return Glasses(name);
        return l.set == GirlSet::None ? nullptr : Set(name, l);
    });
}

// The component sits on the root and everything visible sits under the figure child, so the figure
// can be hidden without switching off the component.
GirlCustom* BuildStandingGirl(GameObject* parent, const std::string& name) {
    GameObject* root = GameObject::Create(name, parent);
    GameObject* figure = GameObject::Create("figure", root);
    const auto bones = Skeleton(figure, Standing());
    Body(bones);
    GirlCustom* custom = Dressable(root, figure, bones);
    custom->figure = figure;
    return custom;
}

// Here the skeleton, the animator and the clothing component all share one object, unlike the
// standing girl. The returned animator leads to the rest through its object.
engine::Animator* BuildSeatedGirl(GameObject* model, const RiderFrame& frame) {
    GameObject* girl = GameObject::Create("Girl", model);
    const auto b = Skeleton(girl, Seated(frame));
    Body(b);
    auto* animator = girl->AddComponent<engine::Animator>();
    using H = engine::HumanBodyBones;
    // Ties each of the 17 bones to its humanoid role by name, so neither enum's numbering matters.
    // A bone added to the skeleton needs a line here before the animator can drive it.
    const std::pair<H, Bone> map[] = {
        {H::Hips, Hips},          {H::Spine, Spine},         {H::Chest, Chest},         {H::Neck, Neck},
        {H::Head, Head},          {H::LeftUpperArm, UArmL},  {H::RightUpperArm, UArmR}, {H::LeftLowerArm, LArmL},
        {H::RightLowerArm, LArmR}, {H::LeftHand, HandL},     {H::RightHand, HandR},     {H::LeftUpperLeg, ULegL},
        {H::RightUpperLeg, ULegR}, {H::LeftLowerLeg, LLegL}, {H::RightLowerLeg, LLegR}, {H::LeftFoot, FootL},
        {H::RightFoot, FootR}};
    for (const auto& [h, bone] : map) animator->SetBone(h, b[static_cast<size_t>(bone)]);
    Dressable(girl, girl, b);
    // Left inactive once fully built, so she stays hidden until something activates her object.
    girl->SetActive(false);
    return animator;
}
