#pragma once
// A mesh that follows a skeleton: every vertex hangs on one bone and is given in that bone's
// space. The renderer poses it into a mesh of its own object (a filter and a renderer it adds)
// whenever the mesh changes or a bone moves relative to it, so a model whose bones stand still
// costs nothing per frame; headless, it poses only when asked (posedMesh()). Bone world matrices
// are kept by their transforms, so the pieces of one skeleton share them. Swapping `sharedMesh` swaps the piece a slot wears.
#include <memory>
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "platform/core/Component.h"
#include "platform/core/Object.h"
#include "platform/math/Color.h"
#include "platform/math/Vector.h"
#include "platform/render/Mesh.h"

namespace engine {

class GameObject;
class MeshFilter;
class MeshRenderer;

struct SkinnedMesh {
    std::string name;
    std::vector<Vector3> vertices;  // each in the space of its bone
    std::vector<Vector3> normals;
    std::vector<Color> colors;
    std::vector<Vector2> uv;
    std::vector<int> triangles;
    std::vector<int> boneOfVertex;  // index into the renderer's bones; out of range = the renderer's own space
};

class SkinnedMeshRenderer : public Component {
public:
    std::vector<Ref<GameObject>> bones;

    void SetSharedMesh(std::shared_ptr<const SkinnedMesh> mesh);
    const std::shared_ptr<const SkinnedMesh>& sharedMesh() const { return mesh_; }
    // The renderer that draws the posed mesh; its material is the slot's.
    MeshRenderer* renderer();
    // The mesh as posed last (empty before a mesh is set).
    const Mesh* posedMesh();
    // Poses the mesh now.
    void Bake();

    void LateUpdate() override;

private:
    MeshFilter* Filter();
    bool BonesMoved();
    std::shared_ptr<const SkinnedMesh> mesh_;
    std::shared_ptr<Mesh> posed_;
    std::vector<glm::mat4> lastPose_;
    bool dirty_ = true;
};

}  // namespace engine
