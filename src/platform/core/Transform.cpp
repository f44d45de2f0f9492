/*
 * Gives a scene object its world pose from local position, rotation and scale, and lets callers
 * move it in either space. Parent links live in the owning GameObject, so hierarchy calls go
 * through the owner. World-space writes are converted into local values and end in Touch, which
 * marks the pose and those below it stale. Reads call EnsureWorld, which recomputes a stale pose
 * from the ancestors down, so many writes between two reads cost one recomputation.
 */
#include "platform/core/Transform.h"

#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtx/quaternion.hpp>

#include "platform/core/GameObject.h"
#include "platform/core/World.h"
#include "platform/math/Quaternion.h"

namespace engine {

namespace {
uint64_t g_reparents = 0;
}  // namespace

uint64_t Transform::reparentCount() { return g_reparents; }

Transform* Transform::parent() const {
    auto* p = owner_->parent();
    return p ? &p->transform() : nullptr;
}

int Transform::childCount() const { return static_cast<int>(owner_->children().size()); }

Transform* Transform::GetChild(int index) const {
    auto& ch = owner_->children();
    if (index < 0 || index >= static_cast<int>(ch.size())) return nullptr;
    return &ch[static_cast<size_t>(index)]->transform();
}

// An empty path gives this object itself. The first living child with a matching name is taken at
// each level without backtracking, so with two children called "a", "a/b" looks only inside the
// first.
Transform* Transform::Find(std::string_view path) const {
    const GameObject* cur = owner_;
    while (!path.empty()) {
        auto slash = path.find('/');
        std::string_view part = path.substr(0, slash);
        const GameObject* next = nullptr;
        for (auto* c : cur->children())
            if (c->IsAlive() && c->name() == part) {
                next = c;
                break;
            }
        if (!next) return nullptr;
        cur = next;
        path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
    }
    return &const_cast<GameObject*>(cur)->transform();
}

// A null parent makes the object a root. Asking for the current parent, or for the object itself
// or one of its descendants, changes nothing and is not counted.
void Transform::SetParent(Transform* parent, bool worldPositionStays) {
    GameObject* newParent = parent ? parent->gameObject() : nullptr;
    if (newParent == owner_->parent()) return;
    for (auto* p = newParent; p; p = p->parent())
        if (p == owner_) return;  // would make a cycle
    // The world pose must be read before the link changes, because these getters follow the parent
    // chain.
    glm::vec3 pos = position();
    glm::quat rot = rotation();
    glm::vec3 scale = lossyScale();
    bool wasActive = owner_->activeInHierarchy();
    owner_->SetParentInternal(newParent);
    ++g_reparents;
    if (worldPositionStays) {
        SetPosition(pos);
        SetRotation(rot);
        glm::vec3 ps = parent ? parent->lossyScale() : glm::vec3(1.0f);
        // Dividing by the absolute value and multiplying by the sign keeps mirrored parents right:
        // world scale 6 under a parent scale of -2 gives -3, and -3 * -2 is 6 again. An axis where
        // the parent's scale is 0 gets local scale 0.
        SetLocalScale(scale / glm::max(glm::abs(ps), glm::vec3(1e-6f)) * glm::sign(ps));
    }
    // Needed when the local values are kept: no setter ran, yet the new parent changes the world
    // pose.
    Touch();
    bool isActive = owner_->activeInHierarchy();
    if (wasActive != isActive) {
        auto& w = World::Get();
        if (isActive) w.ActivateTree(owner_);
        else w.DeactivateTree(owner_);
    }
}

int Transform::GetSiblingIndex() const {
    auto* p = owner_->parent();
    if (!p) return 0;
    auto& sib = p->children();
    for (size_t i = 0; i < sib.size(); ++i)
        if (sib[i] == owner_) return static_cast<int>(i);
    return 0;
}

void Transform::SetSiblingIndex(int index) {
    auto* p = owner_->parent();
    if (!p) return;
    // Reinserts under the same parent. The pose does not depend on sibling order, so there is no
    // Touch, and the move is not counted as a reparent.
    owner_->SetParentInternal(p, index);
}
void Transform::SetAsLastSibling() { SetSiblingIndex(-1); }
void Transform::SetAsFirstSibling() { SetSiblingIndex(0); }

void Transform::SetLocalPosition(const glm::vec3& p) {
    localPosition_ = p;
    Touch();
}
void Transform::SetLocalRotation(const glm::quat& q) {
    localRotation_ = glm::normalize(q);
    Touch();
}
void Transform::SetLocalScale(const glm::vec3& s) {
    localScale_ = s;
    Touch();
}

void Transform::EnsureWorld() const {
    if (!worldStale_) return;
    if (const Transform* p = parent()) {
        p->EnsureWorld();
        worldRotation_ = glm::normalize(p->worldRotation_ * localRotation_);
        worldScale_ = p->worldScale_ * localScale_;
        // Scale, then rotate, then offset: local (1,0,0) under an unrotated parent at (10,0,0)
        // with scale 2 lands at (12,0,0).
        worldPosition_ = p->worldPosition_ + p->worldRotation_ * (p->worldScale_ * localPosition_);
        // Adding the parent's sum makes an ancestor's write visible here: own stamp 3 under a
        // parent at 5 gives 8, and 9 once the parent is written.
        worldStamp_ = stamp_ + p->worldStamp_;
    } else {
        worldRotation_ = localRotation_;
        worldScale_ = localScale_;
        worldPosition_ = localPosition_;
        worldStamp_ = stamp_;
    }
    worldStale_ = false;
}

void Transform::Invalidate() {
    // Stopping here is valid because EnsureWorld refreshes the ancestors before the transform
    // itself, so no fresh pose sits below a stale one.
    if (worldStale_) return;
    worldStale_ = true;
    matrixStale_ = true;
    for (auto* c : owner_->children()) c->transform_.Invalidate();
}

glm::vec3 Transform::position() const {
    EnsureWorld();
    return worldPosition_;
}
glm::quat Transform::rotation() const {
    EnsureWorld();
    return worldRotation_;
}
glm::vec3 Transform::lossyScale() const {
    EnsureWorld();
    return worldScale_;
}

void Transform::SetPosition(const glm::vec3& pos) {
    auto* p = parent();
    SetLocalPosition(p ? p->InverseTransformPoint(pos) : pos);
}
void Transform::SetRotation(const glm::quat& q) {
    auto* p = parent();
    // World rotation is parent times local, so the parent's inverse goes on the left.
    SetLocalRotation(p ? glm::inverse(p->rotation()) * q : q);
}
void Transform::SetPositionAndRotation(const glm::vec3& pos, const glm::quat& q) {
    SetPosition(pos);
    SetRotation(q);
}

glm::vec3 Transform::forward() const { return rotation() * glm::vec3(0, 0, 1); }
glm::vec3 Transform::right() const { return rotation() * glm::vec3(1, 0, 0); }
glm::vec3 Transform::up() const { return rotation() * glm::vec3(0, 1, 0); }
void Transform::SetForward(const glm::vec3& f) {
    if (glm::length(f) < 1e-6f) return;
    LookAt(position() + f);
}

glm::vec3 Transform::TransformPoint(const glm::vec3& p) const {
    return position() + rotation() * (lossyScale() * p);
}
glm::vec3 Transform::InverseTransformPoint(const glm::vec3& p) const {
    glm::vec3 s = lossyScale();
    // An axis with zero scale is divided by 1 instead, which keeps the result free of infinities
    // though the original coordinate is lost.
    glm::vec3 safe = glm::vec3(s.x == 0 ? 1 : s.x, s.y == 0 ? 1 : s.y, s.z == 0 ? 1 : s.z);
    return (glm::inverse(rotation()) * (p - position())) / safe;
}
glm::vec3 Transform::TransformDirection(const glm::vec3& d) const { return rotation() * d; }
glm::vec3 Transform::InverseTransformDirection(const glm::vec3& d) const { return glm::inverse(rotation()) * d; }
glm::vec3 Transform::TransformVector(const glm::vec3& v) const { return rotation() * (lossyScale() * v); }
glm::vec3 Transform::InverseTransformVector(const glm::vec3& v) const {
    glm::vec3 s = lossyScale();
    glm::vec3 safe = glm::vec3(s.x == 0 ? 1 : s.x, s.y == 0 ? 1 : s.y, s.z == 0 ? 1 : s.z);
    return (glm::inverse(rotation()) * v) / safe;
}

void Transform::Translate(const glm::vec3& delta, bool worldSpace) {
    // A local delta is rotated but not scaled, so its length is in world units whatever the
    // object's scale.
    SetPosition(position() + (worldSpace ? delta : rotation() * delta));
}

void Transform::RotateAround(const glm::vec3& point, const glm::vec3& axis, float degrees) {
    if (glm::length(axis) < 1e-9f) return;
    glm::quat q = glm::angleAxis(glm::radians(degrees), glm::normalize(axis));
    // Turns the offset from the pivot: an object at (2,0,0) turned 90 degrees about the y axis
    // through the origin moves to (0,0,-2).
    SetPosition(point + q * (position() - point));
    SetRotation(q * rotation());
}

void Transform::LookAt(const glm::vec3& target, const glm::vec3& worldUp) {
    glm::vec3 f = target - position();
    if (glm::length(f) < 1e-6f) return;
    f = glm::normalize(f);
    glm::vec3 r = glm::cross(worldUp, f);
    // The cross product vanishes when looking along worldUp. Looking straight up with the default
    // worldUp then gives right (-1,0,0) and up (0,0,1); the next line covers a worldUp along z.
    if (glm::length(r) < 1e-6f) r = glm::cross(glm::vec3(0, 0, 1), f);
    if (glm::length(r) < 1e-6f) r = glm::vec3(1, 0, 0);
    r = glm::normalize(r);
    glm::vec3 u = glm::cross(f, r);
    glm::mat3 m(r, u, f);
    SetRotation(glm::quat_cast(m));
}

glm::mat4 Transform::localToWorldMatrix() const {
    EnsureWorld();
    if (matrixStale_) {
        const glm::mat4 m = glm::translate(glm::mat4(1.0f), worldPosition_) * glm::mat4_cast(worldRotation_);
        localToWorld_ = glm::scale(m, worldScale_);
        matrixStale_ = false;
    }
    return localToWorld_;
}
glm::mat4 Transform::worldToLocalMatrix() const { return glm::inverse(localToWorldMatrix()); }

uint64_t Transform::changeStamp() const {
    EnsureWorld();
    return worldStamp_;
}

bool Transform::IsChildOf(const Transform* other) const {
    // The walk starts at this transform, so it counts as a child of itself.
    for (const Transform* t = this; t; t = t->parent())
        if (t == other) return true;
    return false;
}

void Transform::Touch() {
    // Counted even when the pose is already stale, since Invalidate returns early then and the
    // write would otherwise leave no trace.
    ++stamp_;
    Invalidate();
}

}  // namespace engine

// Euler angles in the engine's Z, X, Y order.
namespace engine {
glm::vec3 Transform::eulerAngles() const { return Quat::EulerAngles(rotation()); }
glm::vec3 Transform::localEulerAngles() const { return Quat::EulerAngles(localRotation_); }
void Transform::SetEulerAngles(const glm::vec3& e) { SetRotation(Quat::Euler(e)); }
void Transform::SetLocalEulerAngles(const glm::vec3& e) { SetLocalRotation(Quat::Euler(e)); }
void Transform::Rotate(const glm::vec3& eulerDegrees, bool worldSpace) {
    glm::quat q = Quat::Euler(eulerDegrees);
    // Multiplying on the left turns about the world axes, on the right about the object's own
    // axes.
    if (worldSpace) SetRotation(q * rotation());
    else SetLocalRotation(localRotation_ * q);
}
}  // namespace engine
