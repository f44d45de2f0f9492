/*
 * Poses a rigidly skinned mesh on the CPU: each vertex follows one bone, and the result goes into
 * a mesh that an ordinary filter and renderer on the same object draw. Bake does the work and
 * records the bone matrices it used; LateUpdate and posedMesh compare the current bones with that
 * record and bake again only on a difference or when the dirty flag is set. Matrices are taken
 * relative to this object, so moving the whole model rigidly needs no new bake.
 */
#include "platform/render/SkinnedMeshRenderer.h"

#include <cmath>

#include "platform/core/GameObject.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/RenderSystem.h"

namespace engine {

MeshFilter* SkinnedMeshRenderer::Filter() {
    MeshFilter* f = GetComponent<MeshFilter>();
    if (!f) f = gameObject()->AddComponent<MeshFilter>();
    return f;
}

MeshRenderer* SkinnedMeshRenderer::renderer() {
    MeshRenderer* r = GetComponent<MeshRenderer>();
    if (!r) {
        // The filter is added first, so a renderer made here has one beside it from the start.
        Filter();
        r = gameObject()->AddComponent<MeshRenderer>();
    }
    return r;
}

void SkinnedMeshRenderer::SetSharedMesh(std::shared_ptr<const SkinnedMesh> mesh) {
    mesh_ = std::move(mesh);
    dirty_ = true;
    Bake();
}

const Mesh* SkinnedMeshRenderer::posedMesh() {
    if (dirty_ || BonesMoved()) Bake();
    return posed_.get();
}

// Compares with the pose last baked, not last frame's, so slow drift adds up until it passes the
// tolerance. The tolerance absorbs rounding from the matrix product, and a changed bone count also
// counts as movement.
bool SkinnedMeshRenderer::BonesMoved() {
    const glm::mat4 toLocal = transform().worldToLocalMatrix();
    if (lastPose_.size() != bones.size()) return true;
    for (size_t i = 0; i < bones.size(); ++i) {
        GameObject* b = bones[i].Get();
        const glm::mat4 m = b ? toLocal * b->transform().localToWorldMatrix() : glm::mat4(1.0f);
        for (int c = 0; c < 4; ++c)
            for (int r = 0; r < 4; ++r)
                if (std::fabs(m[c][r] - lastPose_[i][c][r]) > 1e-5f) return true;
    }
    return false;
}

void SkinnedMeshRenderer::Bake() {
    dirty_ = false;
    // The pose is recorded even when no mesh is set, otherwise BonesMoved would report a change on
    // every check.
    const glm::mat4 toLocal = transform().worldToLocalMatrix();
    lastPose_.resize(bones.size());
    for (size_t i = 0; i < bones.size(); ++i) {
        GameObject* b = bones[i].Get();
        lastPose_[i] = b ? toLocal * b->transform().localToWorldMatrix() : glm::mat4(1.0f);
    }
    renderer();
    MeshFilter* filter = Filter();
    if (!posed_) {
        posed_ = std::make_shared<Mesh>();
        posed_->MarkDynamic();
    }
    filter->sharedMesh = posed_;
    const SkinnedMesh* m = mesh_.get();
    if (!m) {
        posed_->Clear();
        return;
    }
    const size_t n = m->vertices.size();
    std::vector<Vector3> v(n), nr(n);
    for (size_t k = 0; k < n; ++k) {
        // A missing or out-of-range index, such as 5 with three bones, leaves the vertex in this
        // object's space.
        const int bone = k < m->boneOfVertex.size() ? m->boneOfVertex[k] : -1;
        const glm::mat4& pose = bone >= 0 && static_cast<size_t>(bone) < lastPose_.size()
                                    ? lastPose_[static_cast<size_t>(bone)]
                                    : glm::mat4(1.0f);
        v[k] = Vector3(pose * glm::vec4(m->vertices[k], 1.0f));
        if (k < m->normals.size()) {
            // With w = 0 the bone's translation does not shift the normal; a result too short to
            // normalise becomes straight up instead of dividing by almost zero.
            const Vector3 d = Vector3(pose * glm::vec4(m->normals[k], 0.0f));
            const float len = glm::length(d);
            nr[k] = len > 1e-6f ? d / len : Vector3(0.0f, 1.0f, 0.0f);
        }
    }
    posed_->name = m->name;
    posed_->SetVertices(std::move(v));
    if (!m->normals.empty()) posed_->SetNormals(std::move(nr));
    posed_->SetColors(m->colors);
    posed_->SetUVs(m->uv);
    posed_->SetTriangles(m->triangles);
    posed_->RecalculateBounds();
}

void SkinnedMeshRenderer::LateUpdate() {
    // Without a window nothing draws the posed mesh; a reader of posedMesh() still gets it fresh.
    if (!RenderSystem::Current()) return;
    if (dirty_ || BonesMoved()) Bake();
}

}  // namespace engine
