#pragma once
// Pose of a scene object: local position, rotation and scale under its parent. The world pose is
// kept once computed, until this transform, an ancestor or the parent link is written.
#include <cstdint>
#include <string_view>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

namespace engine {

class GameObject;

class Transform {
public:
    // The owner is not owned by this class and must outlive it; the parent and child queries
    // dereference it without a null check.
    explicit Transform(GameObject* owner) : owner_(owner) {}

    GameObject* gameObject() const { return owner_; }
    Transform* parent() const;
    int childCount() const;
    Transform* GetChild(int index) const;
    // Finds a descendant by a slash-separated path of names ("panel/btnClaim").
    Transform* Find(std::string_view path) const;
    // With worldPositionStays the local values are recomputed to hold the world pose; without it
    // they are kept, so the object takes on the new parent's space.
    void SetParent(Transform* parent, bool worldPositionStays = true);
    int GetSiblingIndex() const;
    void SetSiblingIndex(int index);
    void SetAsLastSibling();
    void SetAsFirstSibling();

    // Returned by value: changing the copy has no effect until it is passed to a setter.
    glm::vec3 localPosition() const { return localPosition_; }
    glm::quat localRotation() const { return localRotation_; }
    glm::vec3 localScale() const { return localScale_; }
    void SetLocalPosition(const glm::vec3& p);
    void SetLocalRotation(const glm::quat& q);
    void SetLocalScale(const glm::vec3& s);

    glm::vec3 position() const;
    glm::quat rotation() const;
    glm::vec3 lossyScale() const;
    void SetPosition(const glm::vec3& p);
    void SetRotation(const glm::quat& q);
    void SetPositionAndRotation(const glm::vec3& p, const glm::quat& q);

    glm::vec3 eulerAngles() const;
    glm::vec3 localEulerAngles() const;
    void SetEulerAngles(const glm::vec3& e);
    void SetLocalEulerAngles(const glm::vec3& e);

    glm::vec3 forward() const;
    glm::vec3 right() const;
    glm::vec3 up() const;
    void SetForward(const glm::vec3& f);

    glm::vec3 TransformPoint(const glm::vec3& p) const;
    glm::vec3 InverseTransformPoint(const glm::vec3& p) const;
    glm::vec3 TransformDirection(const glm::vec3& d) const;
    glm::vec3 InverseTransformDirection(const glm::vec3& d) const;
    glm::vec3 TransformVector(const glm::vec3& v) const;
    glm::vec3 InverseTransformVector(const glm::vec3& v) const;

    // By default the delta is taken along the object's own rotated axes, not the world's.
    void Translate(const glm::vec3& delta, bool worldSpace = false);
    void Rotate(const glm::vec3& eulerDegrees, bool worldSpace = false);
    void RotateAround(const glm::vec3& point, const glm::vec3& axis, float degrees);
    // Aims the +Z axis at the target; a target closer than 1e-6 leaves the rotation unchanged.
    void LookAt(const glm::vec3& target, const glm::vec3& worldUp = glm::vec3(0, 1, 0));

    glm::mat4 localToWorldMatrix() const;
    glm::mat4 worldToLocalMatrix() const;

    // Bumped whenever this transform or an ancestor is written; physics uses it to detect teleports.
    uint64_t changeStamp() const;
    bool IsChildOf(const Transform* other) const;
    // Counts every SetParent that moved an object to another parent (in any world).
    static uint64_t reparentCount();

private:
    friend class GameObject;
    void Touch();
    // Marks this world pose and every one below it stale.
    void Invalidate();
    void EnsureWorld() const;
    GameObject* owner_;
    glm::vec3 localPosition_{0.0f};
    glm::quat localRotation_{1.0f, 0.0f, 0.0f, 0.0f};
    glm::vec3 localScale_{1.0f};
    uint64_t stamp_ = 0;
    // A stale transform's descendants are all stale too, so invalidation stops at one.
    mutable bool worldStale_ = true;
    mutable glm::vec3 worldPosition_{0.0f};
    mutable glm::quat worldRotation_{1.0f, 0.0f, 0.0f, 0.0f};
    mutable glm::vec3 worldScale_{1.0f};
    mutable uint64_t worldStamp_ = 0;
    mutable bool matrixStale_ = true;  // stale whenever the world pose is
    mutable glm::mat4 localToWorld_{1.0f};
};

}  // namespace engine
