/*
 * Merges many meshes into a few by cutting the ground into square chunks and gathering world-space
 * triangles per chunk and material, or per chunk and layer for collision. Add and AddCollision
 * fill two ordered maps, AddRenderers feeds them from an object tree and switches the sources off,
 * and Build turns each map entry into one object and empties the builder. Nothing appears in the
 * scene until Build runs, so sources taken by AddRenderers are neither drawn nor solid in between.
 * Combine runs the whole sequence for one root.
 */
#include "platform/render/StaticBatching.h"

#include <cmath>

#include <glm/gtc/matrix_inverse.hpp>

#include "platform/core/GameObject.h"
#include "platform/physics/Colliders.h"
#include "platform/physics/Rigidbody.h"
#include "platform/render/MeshRenderer.h"

namespace engine {

namespace {
std::vector<Vector3> ToWorld(const std::vector<Vector3>& vs, const glm::mat4& m) {
    std::vector<Vector3> world(vs.size());
    for (size_t i = 0; i < vs.size(); ++i) world[i] = Vector3(m * glm::vec4(vs[i], 1.0f));
    return world;
}

// Each triangle goes to the chunk of its centre, so a mesh that spans many chunks (a long street)
// is split among them. `emit` gets the chunk, that chunk's vertex remap (-1: not copied yet, so
// vertices are shared within a chunk) and the triangle; triangles naming a missing vertex are skipped.
template <class ChunkFn, class Emit>
void SplitByChunk(const std::vector<int>& t, const std::vector<Vector3>& world, ChunkFn&& chunkOf, Emit&& emit) {
    const int n = static_cast<int>(world.size());
    std::map<std::pair<int, int>, std::vector<int>> remaps;
    // The i + 2 bound ignores one or two leftover indices at the end of the list.
    for (size_t i = 0; i + 2 < t.size(); i += 3) {
        const int tri[3] = {t[i], t[i + 1], t[i + 2]};
        if (tri[0] < 0 || tri[1] < 0 || tri[2] < 0 || tri[0] >= n || tri[1] >= n || tri[2] >= n) continue;
        const auto chunk = chunkOf((world[static_cast<size_t>(tri[0])] + world[static_cast<size_t>(tri[1])] +
                                    world[static_cast<size_t>(tri[2])]) / 3.0f);
        auto& remap = remaps[chunk];
        // A chunk's table is allocated when its first triangle arrives, one slot per source
        // vertex. A vertex used by triangles in two chunks is copied into both, because each chunk
        // becomes a mesh of its own.
        if (remap.empty()) remap.assign(world.size(), -1);
        emit(chunk, remap, tri);
    }
}
}  // namespace

// Sizes of 1 or less, and NaN, become 1, so ChunkOf never divides by zero.
StaticBatchBuilder::StaticBatchBuilder(float chunkSize) : chunk_(chunkSize > 1.0f ? chunkSize : 1.0f) {}

// Height plays no part: a chunk is a column over the x-z plane. Floor keeps cells equal in size
// across zero: with chunks of 200, x = -10 falls in -1, x = 10 in 0 and x = 250 in 1, whereas
// truncation would put -10 and 10 together.
std::pair<int, int> StaticBatchBuilder::ChunkOf(const Vector3& p) const {
    return {static_cast<int>(std::floor(p.x / chunk_)), static_cast<int>(std::floor(p.z / chunk_))};
}

void StaticBatchBuilder::Add(const Mesh& mesh, const glm::mat4& m, const std::shared_ptr<Material>& material,
                             const Color& tint) {
    if (!material || mesh.vertices().empty() || mesh.triangles().empty()) return;
    int mi = -1;
    // Materials are matched by pointer, so two equal but separate materials make separate batches.
    // The index found here is part of the batch key and stays valid until Build clears the list.
    for (size_t i = 0; i < materials_.size(); ++i)
        if (materials_[i] == material) mi = static_cast<int>(i);
    if (mi < 0) {
        mi = static_cast<int>(materials_.size());
        materials_.push_back(material);
    }
    const glm::mat3 linear(m);
    // Normals need the inverse transpose to stay perpendicular under uneven scale. With scale (2,
    // 1, 1) the x part of a normal is halved before it is normalized, while positions double in x.
    const glm::mat3 normalMat = glm::inverseTranspose(linear);
    // A negative determinant means the transform mirrors, as scale (-1, 1, 1) does.
    const bool mirrored = glm::determinant(linear) < 0.0f;
    const auto& vs = mesh.vertices();
    const auto& ns = mesh.normals();
    const auto& cs = mesh.colors();
    const auto& uvs = mesh.uv();
    const std::vector<Vector3> world = ToWorld(vs, m);
    SplitByChunk(mesh.triangles(), world, [this](const Vector3& p) { return ChunkOf(p); },
                 [&](std::pair<int, int> chunk, std::vector<int>& remap, const int (&tri)[3]) {
        // The remap is keyed by chunk alone, which is enough because one call adds to a single
        // material.
        Geometry& g = batches_[{chunk.first, chunk.second, mi}];
        int out[3];
        for (int k = 0; k < 3; ++k) {
            const size_t v = static_cast<size_t>(tri[k]);
            if (remap[v] < 0) {
                // The new index counts from what the batch already holds: if earlier meshes left
                // 120 vertices there, the first one copied now gets 120. Normals, colours and UVs
                // are pushed in the same step, with defaults where the source has none, so the
                // four arrays stay equally long.
                remap[v] = static_cast<int>(g.vertices.size());
                g.vertices.push_back(world[v]);
                g.normals.push_back(v < ns.size() ? glm::normalize(normalMat * ns[v]) : Vector3(0, 1, 0));
                const Color c = v < cs.size() ? cs[v] : Color::white();
                g.colors.push_back({c.r * tint.r, c.g * tint.g, c.b * tint.b, c.a * tint.a});
                g.uv.push_back(v < uvs.size() ? uvs[v] : Vector2(0.0f));
            }
            out[k] = remap[v];
        }
        // Baking a mirroring transform flips the winding; swap to keep the front faces.
        g.triangles.insert(g.triangles.end(), {out[0], mirrored ? out[2] : out[1], mirrored ? out[1] : out[2]});
    });
    ++sources_;
}

void StaticBatchBuilder::AddCollision(const Mesh& mesh, const glm::mat4& m, int layer, float friction) {
    if (mesh.vertices().empty() || mesh.triangles().empty()) return;
    const std::vector<Vector3> world = ToWorld(mesh.vertices(), m);
    SplitByChunk(mesh.triangles(), world, [this](const Vector3& p) { return ChunkOf(p); },
                 [&](std::pair<int, int> chunk, std::vector<int>& remap, const int (&tri)[3]) {
        Collision& c = collisions_[{chunk.first, chunk.second, layer}];
        // There is one friction per chunk and layer, so the last mesh to put a triangle there
        // decides it for the whole collider.
        c.friction = friction;
        for (int k = 0; k < 3; ++k) {
            const size_t v = static_cast<size_t>(tri[k]);
            if (remap[v] < 0) {
                remap[v] = static_cast<int>(c.vertices.size());
                c.vertices.push_back(world[v]);
            }
            c.triangles.push_back(remap[v]);
        }
    });
}

namespace {
// A box as 8 corners and 12 triangles, for collision only.
Mesh BoxMesh(const Vector3& centre, const Vector3& size) {
    Mesh m;
    const Vector3 h = size * 0.5f;
    std::vector<Vector3> v;
    // The bits of i choose the side on x, y and z: corner 5 (binary 101) is at +x, -y, +z. The
    // index list below relies on this numbering.
    for (int i = 0; i < 8; ++i)
        v.push_back(centre + Vector3((i & 1) ? h.x : -h.x, (i & 2) ? h.y : -h.y, (i & 4) ? h.z : -h.z));
    m.SetVertices(std::move(v));
    m.SetTriangles({0, 2, 1, 1, 2, 3, 4, 5, 6, 5, 7, 6, 0, 1, 4, 1, 5, 4, 2, 6, 3, 3, 6, 7, 0, 4, 2, 2, 4, 6,
                    1, 3, 5, 3, 7, 5});
    return m;
}
}  // namespace

int StaticBatchBuilder::AddRenderers(GameObject* root, bool takeColliders) {
    if (!root) return 0;
    int taken = 0;
    for (MeshRenderer* r : root->GetComponentsInChildren<MeshRenderer>()) {
        MeshFilter* f = r->filter();
        // Skipping disabled renderers also keeps a source taken by an earlier call from being
        // merged twice.
        if (!r->enabled() || !f || !f->sharedMesh || !r->sharedMaterial) continue;
        Add(*f->sharedMesh, r->transform().localToWorldMatrix(), r->sharedMaterial, r->drawnColor());
        // The merged copy replaces this renderer; left on, the same surface would be drawn twice.
        r->SetEnabled(false);
        ++taken;
    }
    if (takeColliders)
        for (BoxCollider* b : root->GetComponentsInChildren<BoxCollider>()) {
            // Merged triangles stay where they were baked, so boxes belonging to a Rigidbody keep
            // their own collider. Triggers are left alone too, since the merged collider is built
            // as an ordinary one.
            if (!b->enabled() || b->isTrigger() || b->GetComponentInParent<Rigidbody>()) continue;
            AddCollision(BoxMesh(b->center(), b->size()), b->transform().localToWorldMatrix(),
                         b->gameObject()->layer(), b->friction());
            b->SetEnabled(false);
        }
    // Counts renderers only; colliders taken are reported by Build.
    return taken;
}

StaticBatchStats StaticBatchBuilder::Build(GameObject* parent, const std::string& prefix) {
    StaticBatchStats s;
    s.sourceMeshes = sources_;
    for (auto& [key, g] : batches_) {
        const auto [cx, cz, mi] = key;
        auto mesh = std::make_shared<Mesh>();
        const std::string name = prefix + "_" + std::to_string(cx) + "_" + std::to_string(cz) + "_" +
                                 (materials_[static_cast<size_t>(mi)]->name.empty()
                                      ? std::to_string(mi)
                                      : materials_[static_cast<size_t>(mi)]->name);
        mesh->name = name;
        // Sizes are read before the moves below empty the arrays.
        s.vertices += static_cast<int>(g.vertices.size());
        s.triangles += static_cast<int>(g.triangles.size() / 3);
        mesh->SetVertices(std::move(g.vertices));
        mesh->SetNormals(std::move(g.normals));
        mesh->SetColors(std::move(g.colors));
        mesh->SetUVs(std::move(g.uv));
        mesh->SetTriangles(std::move(g.triangles));
        mesh->RecalculateBounds();
        GameObject* go = GameObject::Create(name, parent);
        // Vertices are in world space.
        go->transform().SetPositionAndRotation(Vector3(0.0f), glm::quat(1, 0, 0, 0));
        go->AddComponent<MeshFilter>()->sharedMesh = mesh;
        go->AddComponent<MeshRenderer>()->sharedMaterial = materials_[static_cast<size_t>(mi)];
        ++s.batches;
    }
    for (auto& [key, c] : collisions_) {
        const auto [cx, cz, layer] = key;
        GameObject* go = GameObject::Create(prefix + "Collider_" + std::to_string(cx) + "_" + std::to_string(cz) +
                                                "_" + std::to_string(layer),
                                            parent);
        go->SetLayer(layer);
        go->transform().SetPositionAndRotation(Vector3(0.0f), glm::quat(1, 0, 0, 0));
        auto* mc = go->AddComponent<MeshCollider>();
        mc->SetFriction(c.friction);
        mc->SetMesh(std::move(c.vertices), std::move(c.triangles));
        ++s.colliders;
    }
    // The arrays have been moved from and the keys refer to materials_, so all of it is dropped
    // together. The builder can then be filled again with the same chunk size.
    batches_.clear();
    collisions_.clear();
    materials_.clear();
    sources_ = 0;
    return s;
}

// The sources are all collected before Build adds children to root, so the new batch objects are
// not picked up as sources themselves.
StaticBatchStats StaticBatching::Combine(GameObject* root, float chunkSize, bool takeColliders) {
    StaticBatchBuilder b(chunkSize);
    b.AddRenderers(root, takeColliders);
    return b.Build(root);
}

}  // namespace engine
