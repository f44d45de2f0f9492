#pragma once
// One wheel's parts: brake disc and tyre textures, and the rim mesh.
#include <memory>

#include "data/GameTypes.h"
#include "platform/core/Component.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/Texture.h"

class CustomWheel : public engine::Component {
public:
    engine::Ref<engine::MeshRenderer> dishBrake;  // may be absent
    engine::Ref<engine::MeshRenderer> tire;
    engine::Ref<engine::MeshFilter> rimMesh;

    void CustomWheels(ItemType itemType, std::shared_ptr<engine::Texture> texture, std::shared_ptr<engine::Mesh> mesh);
};
