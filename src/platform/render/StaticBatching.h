#pragma once
// Static geometry merged per material into chunk meshes: one object per (chunk, material)
// draws everything of that material in a square of the ground, so the renderer culls by
// chunk and draws a city in tens of calls. Renderer colours are baked into the vertex
// colours, so objects that share a material merge whatever their tint. Collision geometry goes
// into one static triangle-mesh collider per (chunk, layer) instead of one body per box.
#include <map>
#include <memory>
#include <string>
#include <tuple>
#include <vector>

#include <glm/glm.hpp>

#include "platform/math/Color.h"
#include "platform/render/Material.h"
#include "platform/render/Mesh.h"

namespace engine {

class GameObject;

struct StaticBatchStats {
    int sourceMeshes = 0;
    int batches = 0;       // drawn objects made
    int colliders = 0;     // collider objects made
    int vertices = 0;
    int triangles = 0;
};

class StaticBatchBuilder {
public:
    explicit StaticBatchBuilder(float chunkSize = 200.0f);

    // Draws `mesh` at `toWorld` with the material, its vertex colours times `tint`. Each
    // triangle goes to the chunk its centre lies in.
    void Add(const Mesh& mesh, const glm::mat4& toWorld, const std::shared_ptr<Material>& material,
             const Color& tint = Color::white());
    // Collision triangles of `mesh` at `toWorld`, on a physics layer.
    void AddCollision(const Mesh& mesh, const glm::mat4& toWorld, int layer, float friction = 0.6f);
    // Takes every active mesh renderer under root (root included) into the batch and switches
    // the source renderers off; with takeColliders, box colliders without a body and not
    // triggers are taken too (at their object's layer) and switched off.
    int AddRenderers(GameObject* root, bool takeColliders = false);

    // Creates the batch objects under parent (named "<prefix>_<cx>_<cz>_<material>" and
    // "<prefix>Collider_<cx>_<cz>_<layer>") and empties the builder.
    StaticBatchStats Build(GameObject* parent, const std::string& prefix = "Batch");

    float chunkSize() const { return chunk_; }

private:
    struct Geometry {
        std::vector<Vector3> vertices;
        std::vector<Vector3> normals;
        std::vector<Color> colors;
        std::vector<Vector2> uv;
        std::vector<int> triangles;
    };
    struct Collision {
        std::vector<Vector3> vertices;
        std::vector<int> triangles;
        float friction = 0.6f;
    };
    std::pair<int, int> ChunkOf(const Vector3& p) const;

    float chunk_;
    int sources_ = 0;
    std::vector<std::shared_ptr<Material>> materials_;
    // (cx, cz, material index) -> geometry; ordered so builds repeat exactly.
    std::map<std::tuple<int, int, int>, Geometry> batches_;
    std::map<std::tuple<int, int, int>, Collision> collisions_;
};

class StaticBatching {
public:
    // Merges every mesh renderer (and static box collider) under root into chunk batches
    // made under root.
    static StaticBatchStats Combine(GameObject* root, float chunkSize = 200.0f, bool takeColliders = true);
};

}  // namespace engine
