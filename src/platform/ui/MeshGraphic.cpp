/*
 * Chooses a mesh's picture: an explicitly set texture wins over the sprite id.
 */
#include "platform/ui/MeshGraphic.h"

#include "platform/render/CanvasRenderer.h"

namespace engine {

std::shared_ptr<Texture> MeshGraphic::DrawnTexture() const {
    if (texture) return texture;
    return spriteId.empty() ? nullptr : CanvasRenderer::SpriteTexture(spriteId);
}

}  // namespace engine
