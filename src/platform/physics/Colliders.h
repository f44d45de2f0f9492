#pragma once
// The shape colliders: box, sphere, capsule and mesh (convex hull or static triangle mesh).
#include <vector>

#include "platform/physics/Collider.h"

namespace engine {

class BoxCollider : public Collider {
public:
    Vector3 center() const { return center_; }
    void SetCenter(const Vector3& c);
    Vector3 size() const { return size_; }
    void SetSize(const Vector3& s);
    std::unique_ptr<btCollisionShape> CreateShape(const Vector3& scale, bool forBody) const override;
    Vector3 ShapeCenter() const override { return center_; }

private:
    Vector3 center_{0.0f};
    Vector3 size_{1.0f};
};

class SphereCollider : public Collider {
public:
    Vector3 center() const { return center_; }
    void SetCenter(const Vector3& c);
    float radius() const { return radius_; }
    void SetRadius(float r);
    std::unique_ptr<btCollisionShape> CreateShape(const Vector3& scale, bool forBody) const override;
    Vector3 ShapeCenter() const override { return center_; }

private:
    Vector3 center_{0.0f};
    float radius_ = 0.5f;
};

// Height is end to end, caps included; direction 0 = X, 1 = Y, 2 = Z.
class CapsuleCollider : public Collider {
public:
    Vector3 center() const { return center_; }
    void SetCenter(const Vector3& c);
    float radius() const { return radius_; }
    void SetRadius(float r);
    float height() const { return height_; }
    void SetHeight(float h);
    int direction() const { return direction_; }
    void SetDirection(int axis);
    std::unique_ptr<btCollisionShape> CreateShape(const Vector3& scale, bool forBody) const override;
    Vector3 ShapeCenter() const override { return center_; }

private:
    Vector3 center_{0.0f};
    float radius_ = 0.5f;
    float height_ = 2.0f;
    int direction_ = 1;
};

// A triangle mesh in the object's local space. Non-convex meshes are static only: under a
// body they are used as their convex hull (with a warning).
class MeshCollider : public Collider {
public:
    void SetMesh(std::vector<Vector3> vertices, std::vector<int> triangles);
    const std::vector<Vector3>& vertices() const { return vertices_; }
    const std::vector<int>& triangles() const { return triangles_; }
    bool convex() const { return convex_; }
    void SetConvex(bool convex);
    std::unique_ptr<btCollisionShape> CreateShape(const Vector3& scale, bool forBody) const override;

private:
    std::vector<Vector3> vertices_;
    std::vector<int> triangles_;
    bool convex_ = false;
};

}  // namespace engine
