/*
 * Reads and changes single parts of a transform. A setter for one axis reads the whole vector,
 * replaces one component and writes it back, so the other two keep their values; world, local and
 * scale forms differ only in the vector they go through. The 2D angle getters bring z into one
 * turn before returning it. The scale tweens take the axes they leave alone from the current scale
 * and share one helper that starts the tween and runs the callback.
 */
#include "base/TransformExtend.h"

#include <cmath>

#include "base/ObjectPoolExtensions.h"
#include "platform/core/GameObject.h"
#include "platform/tween/TweenExtensions.h"
#include "platform/ui/RectTransform.h"

using engine::Vector3;

namespace {
// fmod keeps the sign of its input, so a negative remainder needs one more turn: -390 leaves -30
// and gives 330, while 750 gives 30.
float Wrap360(float a) {
    a = std::fmod(a, 360.0f);
    return a < 0.0f ? a + 360.0f : a;
}
// With a null rt no tween starts and done is not called. An empty done is allowed.
void ScaleTo(engine::RectTransform* rt, Vector3 end, float duration, std::function<void()> done, engine::Ease ease) {
    if (!rt) return;
    engine::DOScale(rt->gameObject()->transform(), end, duration)->SetEase(ease).OnComplete([done] {
        if (done) done();
    });
}
}  // namespace

engine::Transform& TransformExtend::ClearChild(T& t) {
    // Counts down because recycling may take the child out of t, which would shift the later
    // children; the lower indexes still to visit stay valid.
    for (int i = t.childCount() - 1; i >= 0; --i) ObjectPoolExtensions::Recycle(t.GetChild(i)->gameObject());
    return t;
}

engine::Transform& TransformExtend::RecycleChild(T& t) {
    // Counts down for the same reason as ClearChild.
    for (int i = t.childCount() - 1; i >= 0; --i) ObjectPoolExtensions::Recycle(t.GetChild(i));
    return t;
}

// The result is a snapshot, so a caller can loop over it while moving children to other parents.
std::vector<engine::Transform*> TransformExtend::GetChilds(T& t) {
    std::vector<engine::Transform*> out;
    for (int i = 0; i < t.childCount(); ++i) out.push_back(t.GetChild(i));
    return out;
}
float TransformExtend::GetPosX(const T& t) { return t.position().x; }
float TransformExtend::GetPosY(const T& t) { return t.position().y; }
float TransformExtend::GetPosZ(const T& t) { return t.position().z; }
float TransformExtend::GetLocalPosX(const T& t) { return t.localPosition().x; }
float TransformExtend::GetLocalPosY(const T& t) { return t.localPosition().y; }
float TransformExtend::GetLocalPosZ(const T& t) { return t.localPosition().z; }
void TransformExtend::SetPosition(T& t, const Vector3& p) { t.SetPosition(p); }
void TransformExtend::SetPosition(T& t, float x, float y, float z) { t.SetPosition({x, y, z}); }
void TransformExtend::SetLocalPosition(T& t, const Vector3& p) { t.SetLocalPosition(p); }
void TransformExtend::SetLocalPosition(T& t, float x, float y, float z) { t.SetLocalPosition({x, y, z}); }
void TransformExtend::SetX(T& t, float v) { auto p = t.position(); p.x = v; t.SetPosition(p); }
void TransformExtend::SetY(T& t, float v) { auto p = t.position(); p.y = v; t.SetPosition(p); }
void TransformExtend::SetZ(T& t, float v) { auto p = t.position(); p.z = v; t.SetPosition(p); }
void TransformExtend::SetLocalX(T& t, float v) { auto p = t.localPosition(); p.x = v; t.SetLocalPosition(p); }
void TransformExtend::SetLocalY(T& t, float v) { auto p = t.localPosition(); p.y = v; t.SetLocalPosition(p); }
void TransformExtend::SetLocalZ(T& t, float v) { auto p = t.localPosition(); p.z = v; t.SetLocalPosition(p); }
// The offset runs along the parent's axes, not along t's own rotated ones.
void TransformExtend::AddLocalX(T& t, float v) { SetLocalX(t, t.localPosition().x + v); }
void TransformExtend::AddLocalY(T& t, float v) { SetLocalY(t, t.localPosition().y + v); }
void TransformExtend::AddLocalZ(T& t, float v) { SetLocalZ(t, t.localPosition().z + v); }
float TransformExtend::GetScaleX(const T& t) { return t.localScale().x; }
float TransformExtend::GetScaleY(const T& t) { return t.localScale().y; }
float TransformExtend::GetScaleZ(const T& t) { return t.localScale().z; }
// The single value fills all three axes, z included.
void TransformExtend::SetScale(T& t, float s) { t.SetLocalScale(Vector3(s)); }
void TransformExtend::SetScale(T& t, const Vector3& s) { t.SetLocalScale(s); }
void TransformExtend::SetScale(T& t, float x, float y, float z) { t.SetLocalScale({x, y, z}); }
void TransformExtend::SetLocalScale(engine::RectTransform* rt, float s) {
    if (rt) rt->gameObject()->transform().SetLocalScale(Vector3(s));
}
void TransformExtend::SetLocalScale(engine::RectTransform* rt, const Vector3& s) {
    if (rt) rt->gameObject()->transform().SetLocalScale(s);
}
void TransformExtend::SetScaleX(T& t, float v) { auto s = t.localScale(); s.x = v; t.SetLocalScale(s); }
void TransformExtend::SetScaleY(T& t, float v) { auto s = t.localScale(); s.y = v; t.SetLocalScale(s); }
void TransformExtend::SetScaleZ(T& t, float v) { auto s = t.localScale(); s.z = v; t.SetLocalScale(s); }
Vector3 TransformExtend::GetRotation(const T& t) { return t.eulerAngles(); }
void TransformExtend::SetRotation(T& t, const Vector3& e) { t.SetEulerAngles(e); }
void TransformExtend::SetLocalRotation(T& t, const Vector3& e) { t.SetLocalEulerAngles(e); }
// Only z is brought into the range above -180 up to 180, so that a small turn the other way reads
// as a small negative number: 270 gives -90, and 180 stays 180. x and y are returned as they come.
Vector3 TransformExtend::GetLocalRotation(const T& t) {
    Vector3 e = t.localEulerAngles();
    e.z = Wrap360(e.z);
    if (e.z > 180.0f) e.z -= 360.0f;
    return e;
}
// Does not fold the upper half to negative values as GetLocalRotation does: -90 gives 270.
float TransformExtend::GetRotation2D(const T& t) { return Wrap360(t.eulerAngles().z); }
float TransformExtend::GetLocalRotation2D(const T& t) { return Wrap360(t.localEulerAngles().z); }
// Goes through Euler angles, so x and y are written back as they were read.
void TransformExtend::SetRotation2D(T& t, float a) { auto e = t.eulerAngles(); e.z = a; t.SetEulerAngles(e); }
void TransformExtend::SetLocalRotation2D(T& t, float a) {
    auto e = t.localEulerAngles();
    e.z = a;
    t.SetLocalEulerAngles(e);
}
void TransformExtend::SetLayer(T& t, int layer) { t.gameObject()->SetLayerRecursively(layer); }

// y and z of the end value are those at the time of the call, so the tween aims at them even if
// they are changed before it ends.
void TransformExtend::DOLocalScaleX(engine::RectTransform* rt, float v, float d, std::function<void()> done, engine::Ease e) {
    if (!rt) return;
    const Vector3 s = rt->gameObject()->transform().localScale();
    ScaleTo(rt, {v, s.y, s.z}, d, std::move(done), e);
}
void TransformExtend::DOLocalScaleY(engine::RectTransform* rt, float v, float d, std::function<void()> done, engine::Ease e) {
    if (!rt) return;
    const Vector3 s = rt->gameObject()->transform().localScale();
    ScaleTo(rt, {s.x, v, s.z}, d, std::move(done), e);
}
// Scales in the plane only: 1.2 on a scale of (1, 1, 1) aims at (1.2, 1.2, 1).
void TransformExtend::DOLocalScale(engine::RectTransform* rt, float v, float d, std::function<void()> done, engine::Ease e) {
    if (!rt) return;
    const Vector3 s = rt->gameObject()->transform().localScale();
    ScaleTo(rt, {v, v, s.z}, d, std::move(done), e);
}
