/*
 * Poses objects from weighted sources or an IK target, writing straight into their transforms. The
 * rig builder runs its constraints one after another, so a later one reads the pose that earlier
 * ones left. Parent, rotation and aim constraints share one averaging helper and do nothing when
 * it finds no usable source. The two-bone constraint gathers its objects and scaled weights, then
 * hands them to a solver that works on transforms alone.
 */
#include "platform/anim/RigConstraints.h"

#include <algorithm>
#include <cmath>

#include "platform/math/Mathf.h"

namespace engine {

namespace {
constexpr float kEps = 1e-5f;

// Weighted mean of the sources; false when no source is alive or every weight is 0.
bool Mean(const std::vector<WeightedSource>& sources, Vector3* pos, Quaternion* rot,
          const std::vector<Vector3>* posOffsets = nullptr, const std::vector<Quaternion>* rotOffsets = nullptr) {
    float total = 0.0f;
    Vector3 p(0.0f);
    Quaternion q = Quat::identity;
    bool first = true;
    for (size_t i = 0; i < sources.size(); ++i) {
        GameObject* g = sources[i].source.Get();
        const float w = std::max(0.0f, sources[i].weight);
        if (!g || w <= 0.0f) continue;
        const Transform& t = g->transform();
        Quaternion r = t.rotation();
        Vector3 sp = t.position();
        if (posOffsets && i < posOffsets->size()) sp = t.TransformPoint((*posOffsets)[i]);
        if (rotOffsets && i < rotOffsets->size()) r = r * (*rotOffsets)[i];
        total += w;
        p += sp * w;
        // A running average: with weights 1, 1 and 2 the slerp factors are 0.5 for the second
        // source and 2/4 for the third. With more than two sources the result can depend on their
        // order.
        q = first ? r : Quat::Slerp(q, r, w / total);
        first = false;
    }
    if (total <= 0.0f) return false;
    if (pos) *pos = p / total;
    if (rot) *rot = q;
    return true;
}
}  // namespace

void MultiParentConstraint::Solve() {
    GameObject* c = constrainedObject.Get();
    if (!c) return;
    Transform& t = c->transform();
    // Offsets are taken once, before this constraint first moves the object; taking them again
    // later would measure its own output.
    if (maintainOffset && !offsetsTaken_) {
        offsetsTaken_ = true;
        // A missing source still gets a neutral entry, because Mean matches offsets to sources by
        // index.
        for (auto& s : sources) {
            GameObject* g = s.source.Get();
            posOffsets_.push_back(g ? g->transform().InverseTransformPoint(t.position()) : Vector3(0.0f));
            rotOffsets_.push_back(g ? Quat::Inverse(g->transform().rotation()) * t.rotation() : Quat::identity);
        }
    }
    Vector3 p;
    Quaternion q;
    if (!Mean(sources, &p, &q, maintainOffset ? &posOffsets_ : nullptr, maintainOffset ? &rotOffsets_ : nullptr))
        return;
    const float w = Mathf::Clamp01(weight);
    t.SetPositionAndRotation(Vec3::Lerp(t.position(), p, w), Quat::Slerp(t.rotation(), q, w));
}

void MultiRotationConstraint::Solve() {
    GameObject* c = constrainedObject.Get();
    if (!c) return;
    Quaternion q;
    if (!Mean(sources, nullptr, &q)) return;
    Transform& t = c->transform();
    t.SetRotation(Quat::Slerp(t.rotation(), q * Quat::Euler(offset), Mathf::Clamp01(weight)));
}

void TwoBoneIKConstraint::Solve() {
    GameObject *r = root.Get(), *m = mid.Get(), *tp = tip.Get(), *tg = target.Get();
    if (!r || !m || !tp || !tg) return;
    const float w = Mathf::Clamp01(weight);
    Vector3 hp;
    GameObject* h = hint.Get();
    if (h) hp = h->transform().position();
    SolveTwoBoneIK(r->transform(), m->transform(), tp->transform(), tg->transform().position(), tg->transform().rotation(),
                   h ? &hp : nullptr, targetPositionWeight * w, targetRotationWeight * w, hintWeight * w);
}

void MultiAimConstraint::Solve() {
    GameObject* c = constrainedObject.Get();
    if (!c) return;
    Vector3 p;
    if (!Mean(sources, &p, nullptr)) return;
    Transform& t = c->transform();
    const Vector3 d = p - t.position();
    if (Vec3::Magnitude(d) < kEps) return;
    // The rotation that maps the local aim and up axes onto the aim direction and world up.
    const Quaternion local = Quat::LookRotation(aimAxis, upAxis);
    const Quaternion world = Quat::LookRotation(d, Vec3::up);
    // Inverse(local) carries the aim axis to forward and world carries forward to the source
    // direction, so the product takes one to the other. With the default axes, local is the
    // identity.
    const Quaternion wanted = world * Quat::Inverse(local);
    t.SetRotation(Quat::Slerp(t.rotation(), wanted, Mathf::Clamp01(weight)));
}

void RigBuilder::Evaluate() {
    if (weight <= 0.0f) return;
    for (auto& l : layers)
        if (RigConstraint* c = l.Get())
            if (c->enabled() && c->weight > 0.0f) c->Solve();
}

void SolveTwoBoneIK(Transform& root, Transform& mid, Transform& tip, const Vector3& targetPosition,
                    const Quaternion& targetRotation, const Vector3* hintPosition, float positionWeight,
                    float rotationWeight, float hintWeight) {
    if (positionWeight <= 0.0f) {
        if (rotationWeight > 0.0f) tip.SetRotation(Quat::Slerp(tip.rotation(), targetRotation, Mathf::Clamp01(rotationWeight)));
        return;
    }
    const Vector3 a = root.position(), b = mid.position(), c = tip.position();
    const float lab = Vec3::Distance(a, b), lbc = Vec3::Distance(b, c);
    if (lab < kEps || lbc < kEps) return;
    const Vector3 t = Vec3::Lerp(c, targetPosition, Mathf::Clamp01(positionWeight));
    // Stopping just short of full length keeps a slight bend, so the next solve can still read a
    // bend plane from the joints. Two bones of length 1 reach at most 1.9998.
    const float lat = Mathf::Clamp(Vec3::Distance(a, t), kEps, (lab + lbc) * (1.0f - 1e-4f));

    // 1. Bend the mid joint to the interior angle that spans the root-target distance.
    const Vector3 u = b - a, v = c - b;
    Vector3 axis = Vec3::Cross(u, v);
    if (Vec3::Magnitude(axis) < kEps && hintPosition) axis = Vec3::Cross(u, *hintPosition - a);
    // A straight chain has no bend plane, so one is made from the hint, else from world up, or
    // from world right when the upper bone is itself vertical.
    if (Vec3::Magnitude(axis) < kEps) axis = Vec3::Cross(u, Vec3::Magnitude(Vec3::Cross(u, Vec3::up)) > kEps ? Vec3::up : Vec3::right);
    axis = Vec3::Normalized(axis);
    const float cur = std::acos(Mathf::Clamp(Vec3::Dot(Vec3::Normalized(a - b), Vec3::Normalized(c - b)), -1.0f, 1.0f));
    // Law of cosines: bones of length 1 and a target at distance 1 give acos(0.5), 60 degrees.
    // From a joint now at 90 degrees, cur - want closes it by 30.
    const float want =
        std::acos(Mathf::Clamp((lab * lab + lbc * lbc - lat * lat) / (2.0f * lab * lbc), -1.0f, 1.0f));
    mid.SetRotation(Quat::AngleAxis((cur - want) * Mathf::Rad2Deg, axis) * mid.rotation());

    // 2. Swing the chain at the root so the tip points at the target.
    const Vector3 c1 = tip.position();
    const Vector3 toTip = c1 - a, toTarget = t - a;
    if (Vec3::Magnitude(toTip) > kEps && Vec3::Magnitude(toTarget) > kEps)
        root.SetRotation(Quat::FromToRotation(toTip, toTarget) * root.rotation());

    // 3. Turn the bend plane about the root-target line toward the hint.
    if (hintPosition && hintWeight > 0.0f && Vec3::Magnitude(toTarget) > kEps) {
        const Vector3 line = Vec3::Normalized(toTarget);
        // Only the parts perpendicular to the line count. Turning about the line swings the mid
        // joint while the tip, which lies on it, stays on target.
        const Vector3 m = Vec3::ProjectOnPlane(mid.position() - a, line);
        const Vector3 h = Vec3::ProjectOnPlane(*hintPosition - a, line);
        if (Vec3::Magnitude(m) > kEps && Vec3::Magnitude(h) > kEps) {
            // About the line itself, also when the knee points straight away from the hint.
            const float angle = std::atan2(Vec3::Dot(Vec3::Cross(m, h), line), Vec3::Dot(m, h));
            root.SetRotation(Quat::AngleAxis(angle * Mathf::Rad2Deg * Mathf::Clamp01(hintWeight), line) * root.rotation());
        }
    }
    // Comes last because the turns of root and mid also carry the tip's rotation with them.
    if (rotationWeight > 0.0f) tip.SetRotation(Quat::Slerp(tip.rotation(), targetRotation, Mathf::Clamp01(rotationWeight)));
}

}  // namespace engine
