#pragma once
// A mesh drawn at its object's transform: the MeshFilter holds the geometry, the MeshRenderer
// on the same object the material.
#include <memory>

#include "platform/core/Component.h"
#include "platform/render/Material.h"
#include "platform/render/MaterialPropertyBlock.h"
#include "platform/render/Mesh.h"

namespace engine {

class MeshFilter : public Component {
public:
    std::shared_ptr<Mesh> sharedMesh;
    // This filter's own mesh: a copy of the shared one made on first use (empty when none).
    Mesh* mesh();

private:
    bool ownsMesh_ = false;
};

class MeshRenderer : public Component {
public:
    std::shared_ptr<Material> sharedMaterial;
    bool castShadows = true;
    bool receiveShadows = true;

    // This renderer's own material: a copy of the shared one made on first use, so changing
    // it leaves the other renderers alone.
    Material* material();
    // The material drawn: the own copy when made, else the shared one.
    const Material* drawnMaterial() const { return sharedMaterial.get(); }
    MeshFilter* filter() const;

    // Overrides drawn over the material, for this renderer only. Get copies the current block
    // into out (empty when none was set); Set replaces it with a copy.
    void GetPropertyBlock(MaterialPropertyBlock& out) const { out = block_; }
    void SetPropertyBlock(const MaterialPropertyBlock& block) { block_ = block; }
    bool HasPropertyBlock() const { return !block_.isEmpty(); }
    // The colour drawn: the block's "_Color" when set, else the material's.
    Color drawnColor() const;

    void OnEnable() override;
    void OnDisable() override;
    ~MeshRenderer() override;

private:
    bool ownsMaterial_ = false;
    MaterialPropertyBlock block_;
};

}  // namespace engine
