/*
 * Builds the Bullet shapes for box, sphere, capsule and mesh colliders. Setters store their values
 * and call ShapeChanged; CreateShape later turns the stored values and a world scale into a new
 * shape owned by the caller. A centre is not baked into the shape but reported separately through
 * ShapeCenter.
 */
#include "platform/physics/Colliders.h"

#include <algorithm>
#include <cmath>

#include <BulletCollision/CollisionShapes/btShapeHull.h>

#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/physics/BulletBridge.h"

namespace engine {

using namespace physics_detail;

namespace {

bool Finite(const Vector3& v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }
// Falls back when v is NaN, infinite or negative; zero passes, since CreateShape applies its own
// minimum.
float Positive(float v, float fallback) { return std::isfinite(v) && v >= 0.0f ? v : fallback; }

// A triangle mesh shape that keeps its triangles alive.
class OwnedMeshShape : public btBvhTriangleMeshShape {
public:
    // The base is constructed before mesh_, so mesh.get() is read while the argument still owns
    // the triangles. The base keeps only that raw pointer, which is why the shape must own the
    // mesh.
    explicit OwnedMeshShape(std::unique_ptr<btTriangleMesh> mesh)
        : btBvhTriangleMeshShape(mesh.get(), true), mesh_(std::move(mesh)) {}

private:
    std::unique_ptr<btTriangleMesh> mesh_;
};

}  // namespace

void BoxCollider::SetCenter(const Vector3& c) {
    if (!Finite(c)) return;
    center_ = c;
    ShapeChanged();
}
void BoxCollider::SetSize(const Vector3& s) {
    if (!Finite(s)) return;
    size_ = glm::abs(s);
    ShapeChanged();
}
std::unique_ptr<btCollisionShape> BoxCollider::CreateShape(const Vector3& scale, bool) const {
    // Bullet takes half extents: size 1 at scale 2 gives 1. The floor keeps a flat box from having
    // zero thickness.
    const Vector3 half = glm::max(size_ * scale * 0.5f, Vector3(0.001f));
    return std::make_unique<btBoxShape>(ToBt(half));
}

void SphereCollider::SetCenter(const Vector3& c) {
    if (!Finite(c)) return;
    center_ = c;
    ShapeChanged();
}
void SphereCollider::SetRadius(float r) {
    radius_ = Positive(r, radius_);
    ShapeChanged();
}
std::unique_ptr<btCollisionShape> SphereCollider::CreateShape(const Vector3& scale, bool) const {
    // A sphere cannot stretch, so the largest axis wins: radius 0.5 at scale (1, 3, 2) gives 1.5.
    const float s = std::max({scale.x, scale.y, scale.z});
    return std::make_unique<btSphereShape>(std::max(radius_ * s, 0.001f));
}

void CapsuleCollider::SetCenter(const Vector3& c) {
    if (!Finite(c)) return;
    center_ = c;
    ShapeChanged();
}
void CapsuleCollider::SetRadius(float r) {
    radius_ = Positive(r, radius_);
    ShapeChanged();
}
void CapsuleCollider::SetHeight(float h) {
    height_ = Positive(h, height_);
    ShapeChanged();
}
void CapsuleCollider::SetDirection(int axis) {
    direction_ = std::clamp(axis, 0, 2);
    ShapeChanged();
}
std::unique_ptr<btCollisionShape> CapsuleCollider::CreateShape(const Vector3& scale, bool) const {
    const float along = scale[direction_];
    // The two axes other than direction_, wrapping round: for direction 1 they are 2 and 0.
    const float across = std::max(scale[(direction_ + 1) % 3], scale[(direction_ + 2) % 3]);
    const float r = std::max(radius_ * across, 0.001f);
    // Bullet's height leaves out the caps. Radius 0.5 and height 2 at scale 1 leave a cylinder of
    // 1; a height below the diameter gives 0, which is a plain sphere.
    const float cylinder = std::max(height_ * along - 2.0f * r, 0.0f);
    switch (direction_) {
        case 0: return std::make_unique<btCapsuleShapeX>(r, cylinder);
        case 2: return std::make_unique<btCapsuleShapeZ>(r, cylinder);
        default: return std::make_unique<btCapsuleShape>(r, cylinder);
    }
}

void MeshCollider::SetMesh(std::vector<Vector3> vertices, std::vector<int> triangles) {
    vertices_ = std::move(vertices);
    triangles_ = std::move(triangles);
    ShapeChanged();
}
void MeshCollider::SetConvex(bool convex) {
    convex_ = convex;
    ShapeChanged();
}

std::unique_ptr<btCollisionShape> MeshCollider::CreateShape(const Vector3& scale, bool forBody) const {
    const int count = static_cast<int>(vertices_.size());
    if (count < 3) {
        Debug::LogWarning("MeshCollider on '" + gameObject()->name() + "' has no mesh");
        return nullptr;
    }
    if (convex_ || forBody) {
        if (!convex_) Debug::LogWarning("MeshCollider on '" + gameObject()->name() + "': a non-convex mesh under a body is used as its convex hull");
        auto hull = std::make_unique<btConvexHullShape>();
        // False puts off the bounding box update, so the recalculation after the loop is needed.
        for (const auto& v : vertices_) hull->addPoint(ToBt(v * scale), false);
        hull->recalcLocalAabb();
        hull->setMargin(0.01f);
        return hull;
    }
    auto mesh = std::make_unique<btTriangleMesh>();
    int added = 0;
    // Leftover indices that do not make a full triangle are ignored.
    for (size_t i = 0; i + 2 < triangles_.size(); i += 3) {
        const int a = triangles_[i], b = triangles_[i + 1], c = triangles_[i + 2];
        if (a < 0 || b < 0 || c < 0 || a >= count || b >= count || c >= count) {
            Debug::LogWarning("MeshCollider on '" + gameObject()->name() + "': triangle index out of range skipped");
            continue;
        }
        mesh->addTriangle(ToBt(vertices_[static_cast<size_t>(a)] * scale), ToBt(vertices_[static_cast<size_t>(b)] * scale),
                          ToBt(vertices_[static_cast<size_t>(c)] * scale));
        ++added;
    }
    if (added == 0) {
        Debug::LogWarning("MeshCollider on '" + gameObject()->name() + "' has no triangles");
        return nullptr;
    }
    return std::make_unique<OwnedMeshShape>(std::move(mesh));
}

}  // namespace engine
