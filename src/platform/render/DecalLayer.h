#pragma once
// Draws a material's decal: a renderer on a shell over the decorated mesh that shows the
// source material's "_DecalText_01" texture while its "_UseDecal" is 1, and nothing otherwise.
#include "platform/core/Component.h"
#include "platform/core/Object.h"
#include "platform/render/MeshRenderer.h"

namespace engine {

class DecalLayer : public Component {
public:
    Ref<MeshRenderer> source;
    void LateUpdate() override { Refresh(); }
    void Refresh();
};

}  // namespace engine
