#pragma once
// Draws what one camera sees: sky or clear, opaque meshes, then transparent meshes back to
// front, particles and lines. Needs a current GL context.
#include <memory>
#include <vector>

#include <glm/mat4x4.hpp>

#include "platform/render/GlDevice.h"
#include "platform/render/RenderSystem.h"

namespace engine {

class Camera;
class Material;
class Mesh;
class MeshRenderer;

class SceneRenderer {
public:
    bool Init();
    // Draws into the target's viewport given by the camera's rect.
    void Draw(Camera& camera, const gl::Target& target, RenderStats& stats);
    void Sweep();
    gl::TextureCache& textures() { return textures_; }
    gl::StreamBuffer& stream() { return stream_; }

private:
    struct DrawItem {
        MeshRenderer* renderer;
        const Material* material;
        const std::shared_ptr<Mesh>* mesh;  // the filter's, held for the frame
        glm::mat4 model;
        float distance;
        float scale;       // the largest axis scale of the model matrix
        int materialRank;  // order of the material's first appearance
        int index;
    };
    struct Frustum;
    void DrawItems(const std::vector<DrawItem>& items, const Frustum& frustum, RenderStats& stats);
    int MaterialRank(const Material* m);

    // Uniform locations, read once after the programs are built.
    struct MeshUniforms {
        int model, viewProj, normalMat, color, tex, unlit, lightDir, lightColor, ambient, fog, fogColor, fogRange,
            camPos;
    } u_{};
    int skyInvViewProj_ = -1, skyHorizon_ = -1, skyZenith_ = -1;
    std::vector<DrawItem> opaque_, transparent_;
    std::vector<std::pair<const Material*, int>> ranks_;
    std::vector<gl::Vertex> verts_;
    std::vector<int> rangeCounts_;
    std::vector<const void*> rangeOffsets_;
    gl::Program mesh_;
    gl::Program sky_;
    gl::MeshCache meshes_;
    gl::TextureCache textures_;
    gl::StreamBuffer stream_;
};

}  // namespace engine
