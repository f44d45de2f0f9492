#pragma once
// A canvas graphic that builds its own triangles each frame (minimap disc, particle bursts).
// Vertices are in canvas units; their alpha is multiplied by the graphic's effective alpha.
#include <memory>
#include <string>
#include <vector>

#include "platform/math/Color.h"
#include "platform/math/Vector.h"
#include "platform/ui/Graphic.h"

namespace engine {

class Texture;

struct UIVertex {
    Vector2 position{0.0f};
    Color color = Color::white();
    Vector2 uv{0.0f};
};

class MeshGraphic : public Graphic {
public:
    // The picture sampled: this texture, else the registered sprite of that id, else white.
    std::shared_ptr<Texture> texture;
    std::string spriteId;

    // Three vertices per triangle, appended to out.
    virtual void PopulateMesh(std::vector<UIVertex>& out) const = 0;
    std::shared_ptr<Texture> DrawnTexture() const;
};

}  // namespace engine
