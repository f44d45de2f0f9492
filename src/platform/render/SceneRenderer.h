#pragma once
// Draws what one camera sees: sky or clear, opaque meshes, then transparent meshes back to
// front, particles and lines. Needs a current GL context.
#include "platform/render/GlDevice.h"
#include "platform/render/RenderSystem.h"

namespace engine {

class Camera;

class SceneRenderer {
public:
    bool Init();
    // Draws into the target's viewport given by the camera's rect.
    void Draw(Camera& camera, const gl::Target& target, RenderStats& stats);
    void Sweep();
    gl::TextureCache& textures() { return textures_; }
    gl::StreamBuffer& stream() { return stream_; }

private:
    gl::Program mesh_;
    gl::Program sky_;
    gl::MeshCache meshes_;
    gl::TextureCache textures_;
    gl::StreamBuffer stream_;
};

}  // namespace engine
